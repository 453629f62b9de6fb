#pragma once
// Answering the modal dialogs that the windows open, as a user would.

#include <QApplication>
#include <QTimer>
#include <functional>

// Calls `answer` with the next modal dialog as soon as it shows; `answer` closes it.
inline void AnswerModalWhenShown(QObject* owner, std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer(owner);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, owner, [timer, answer = std::move(answer)] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    answer(dialog);
  });
  timer->start();
}
