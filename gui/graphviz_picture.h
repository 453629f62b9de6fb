#pragma once
// Dot text laid out and drawn by the Graphviz library.

#include <QImage>
#include <string>

namespace ravlox::gui {

// The graph of `dot`, laid out by the Graphviz engine `layout` ("dot", "neato", "sfdp",
// "nop2" for the places the text gives, ...) and rendered by Graphviz's `format` ("png",
// "svg") as bytes. Raises std::runtime_error when the text or the layout fails.
std::string RenderDotBytes(const std::string& dot, const char* layout, const char* format);
// The same as a picture.
QImage RenderDot(const std::string& dot, const char* layout);

}  // namespace ravlox::gui
