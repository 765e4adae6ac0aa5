// tofu-icon: the game's desktop icon, drawn from its own art: the cat's head over a tofu block on a
// rounded pastel tile. Writes <name>.svg and <name>-<size>.png for every size asked for.
//   tofu-icon <cat head svg> <tofu svg> <output folder> <name> <size>...
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kCanvas = 256;  // the icon's own units; the PNGs scale it

// Fails only when the file cannot be opened. An empty file reads as empty text and is turned down
// later by InnerDrawing, which finds no <svg> tag in it.
bool ReadText(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// The drawing inside a picture's outer <svg> element, its ids prefixed so two pictures can share a file,
// and its width (its viewBox starts at 0,0 in the game's art).
bool InnerDrawing(const std::string& svg, const std::string& prefix, std::string& drawing, double& width) {
  std::smatch open;
  if (!std::regex_search(svg, open, std::regex("<svg[^>]*>"))) return false;
  std::smatch size;
  std::string tag = open.str();
  // Searched in the opening tag alone, so the width of a shape inside the drawing is not picked
  // up. The closing quote must follow the digits: "120" is accepted, while "120px" and "100%" are
  // refused.
  if (!std::regex_search(tag, size, std::regex("width=\"([0-9.]+)\""))) return false;
  width = std::stod(size[1].str());
  std::size_t begin = open.position() + open.length();
  // Takes the last closing tag, so an <svg> nested in the drawing stays whole.
  std::size_t end = svg.rfind("</svg>");
  // A zero width is refused because Placed divides by it.
  if (end == std::string::npos || end < begin || width <= 0) return false;
  drawing = svg.substr(begin, end - begin);
  // The three replacements must use the same prefix, or gradients and clips lose their targets.
  // With "cat-", id="a" becomes id="cat-a" and url(#a) becomes url(#cat-a). The prefix also keeps
  // the art clear of the icon's own "tile" and "glow".
  drawing = std::regex_replace(drawing, std::regex("id=\"([^\"]+)\""), "id=\"" + prefix + "$1\"");
  drawing = std::regex_replace(drawing, std::regex("url\\(#([^)]+)\\)"), "url(#" + prefix + "$1)");
  drawing = std::regex_replace(drawing, std::regex("href=\"#([^\"]+)\""), "href=\"#" + prefix + "$1\"");
  return true;
}

// Scales the drawing so its width becomes `size`; its height follows by the same factor. A drawing
// 312 wide placed at 156 is scaled by 0.5. SVG applies the scale first, so x and y stay in icon
// units.
std::string Placed(const std::string& drawing, double width, double x, double y, double size) {
  char transform[96];
  std::snprintf(transform, sizeof transform, "translate(%g %g) scale(%g)", x, y, size / width);
  return std::string("<g transform=\"") + transform + "\">" + drawing + "</g>";
}

// SVG paints in document order, so the sequence here is the layering: tile, glow, shadow, tofu,
// and the cat last, over the block.
std::string IconSvg(const std::string& cat, double catWidth, const std::string& tofu, double tofuWidth) {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">"
      "<defs><linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
      "<stop offset=\"0\" stop-color=\"#ffe4ef\"/><stop offset=\"1\" stop-color=\"#ffd3c2\"/></linearGradient>"
      "<radialGradient id=\"glow\" cx=\"0.5\" cy=\"0.35\" r=\"0.6\">"
      "<stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.75\"/>"
      "<stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\"/></radialGradient></defs>"
      "<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"56\" fill=\"url(#tile)\"/>"
      "<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"56\" fill=\"url(#glow)\"/>"
      "<ellipse cx=\"128\" cy=\"226\" rx=\"70\" ry=\"8\" fill=\"#d89a9a\" opacity=\"0.35\"/>";
  // A width of 156 starting at 50 is centred on the 256 canvas: 50 + 78 = 128.
  svg += Placed(tofu, tofuWidth, 50, 94, 156);
  svg += Placed(cat, catWidth, 50, 12, 156);
  svg += "</svg>\n";
  return svg;
}

bool WritePng(const std::string& svg, int size, const std::filesystem::path& path) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    std::fprintf(stderr, "tofu-icon: the icon is not valid SVG: %s\n", error ? error->message : "?");
    if (error) g_error_free(error);
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cairo = cairo_create(surface);
  // The viewport makes librsvg fit the 256-unit icon to the requested pixels.
  RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  bool drawn = rsvg_handle_render_document(handle, cairo, &viewport, &error);
  if (!drawn) std::fprintf(stderr, "tofu-icon: cannot draw the icon: %s\n", error ? error->message : "?");
  if (error) g_error_free(error);
  cairo_destroy(cairo);
  // The surface must outlive the drawing context, since the pixels are written from it. A failed
  // drawing skips the write, so no blank PNG is left behind.
  bool written = drawn && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  if (drawn && !written) std::fprintf(stderr, "tofu-icon: cannot write %s\n", path.c_str());
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  // Five entries are the program name and the fixed arguments, so six means at least one size was
  // given. Wrong usage exits with 2, later failures with 1.
  if (argc < 6) {
    std::fputs("usage: tofu-icon <cat head svg> <tofu svg> <output folder> <name> <size>...\n", stderr);
    return 2;
  }
  std::string catSvg, tofuSvg, cat, tofu;
  double catWidth = 0, tofuWidth = 0;
  if (!ReadText(argv[1], catSvg) || !ReadText(argv[2], tofuSvg)) {
    std::fprintf(stderr, "tofu-icon: cannot read %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  if (!InnerDrawing(catSvg, "cat-", cat, catWidth) || !InnerDrawing(tofuSvg, "tofu-", tofu, tofuWidth)) {
    std::fputs("tofu-icon: the art has no sized <svg> element\n", stderr);
    return 1;
  }
  const std::filesystem::path folder = argv[3];
  const std::string name = argv[4];
  std::error_code error;
  // Errors are not thrown here; a folder that could not be made shows up when the SVG cannot be
  // written.
  std::filesystem::create_directories(folder, error);
  const std::string svg = IconSvg(cat, catWidth, tofu, tofuWidth);
  std::ofstream out(folder / (name + ".svg"), std::ios::binary);
  if (!(out << svg)) {
    std::fprintf(stderr, "tofu-icon: cannot write %s\n", (folder / (name + ".svg")).c_str());
    return 1;
  }
  // Sizes are handled in order and the first failure ends the run, leaving the files already
  // written in place.
  for (int i = 5; i < argc; ++i) {
    // Text that is not a number becomes 0 and is caught by the range check, which runs before any
    // drawing.
    int size = std::atoi(argv[i]);
    if (size <= 0 || size > 4096 || !WritePng(svg, size, folder / (name + "-" + std::to_string(size) + ".png"))) {
      // WritePng has already reported its own failures, so only a bad size is reported here.
      if (size <= 0 || size > 4096) std::fprintf(stderr, "tofu-icon: bad size '%s'\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
