/*
 * Turns dot text into image bytes or a QImage through the Graphviz C library. The text is parsed,
 * laid out and rendered in that order with one shared context, and a failed step raises an
 * exception.
 */
#include "gui/graphviz_picture.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <memory>
#include <stdexcept>

namespace ravlox::gui {

namespace {

// Lets unique_ptr close the graph on every way out, including the throws.
struct GraphCloser {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};

}  // namespace

std::string RenderDotBytes(const std::string& dot, const char* layout, const char* format) {
  // one context for the whole program: the text layout plugin keeps fonts across
  // contexts and reads freed memory after a context is closed
  static GVC_t* const context = gvContext();
  if (!context) throw std::runtime_error("Graphviz could not be started");
  std::unique_ptr<Agraph_t, GraphCloser> graph(agmemread(dot.c_str()));
  if (!graph) throw std::runtime_error("Graphviz could not read the network's dot text");
  if (gvLayout(context, graph.get(), layout) != 0)
    throw std::runtime_error(std::string("Graphviz could not lay out the network with ") + layout);
  char* data = nullptr;
  unsigned int size = 0;
  const int rendered = gvRenderData(context, graph.get(), format, &data, &size);
  // Copies the result before Graphviz's buffer is freed. The layout is then freed while the graph
  // is still open, as the graph closes only on return.
  std::string bytes;
  if (rendered == 0 && data) bytes.assign(data, size);
  gvFreeRenderData(data);
  gvFreeLayout(context, graph.get());
  // Checked after the cleanup, so a failed render also frees its layout.
  if (bytes.empty()) throw std::runtime_error("Graphviz could not draw the network");
  return bytes;
}

QImage RenderDot(const std::string& dot, const char* layout) {
  const std::string bytes = RenderDotBytes(dot, layout, "png");
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                     "PNG");
  if (image.isNull()) throw std::runtime_error("Graphviz could not draw the network");
  return image;
}

}  // namespace ravlox::gui
