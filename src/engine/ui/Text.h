#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Graphic.h"

namespace engine {

// A UTF-8 label drawn into its rect with DejaVu Sans.
class Text : public Graphic {
  public:
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    // Code points a label shows by default; a longer text is shown cut, ending in "…" (see ShownText).
    static constexpr std::size_t kDefaultMaxChars = 300;
    // The most any label shows, whatever its template says: what the renderer can draw in a frame.
    static constexpr std::size_t kMaxDrawnChars = 2000;
    std::string text;
    std::size_t maxChars = kDefaultMaxChars;  // at most kMaxDrawnChars
    int fontSize = 40;                        // canvas units
    bool bold = false;
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;     // wraps at the rect's width; otherwise shrinks to fit
    bool shadow = false;  // a soft drop shadow for texts over pictures
    Text() { raycastTarget = false; }
};

// `text` cut after `maxChars` code points (and never inside a UTF-8 sequence), with "…" in place of the
// rest; `text` itself when it is short enough. Reads at most about 4 × maxChars bytes of `text`, so a
// huge text costs no more than a short one. The result views `text` or `scratch`.
std::string_view BoundText(std::string_view text, std::size_t maxChars, std::string& scratch);
// What `label` shows: its text within its maxChars (and kMaxDrawnChars).
std::string_view ShownText(const Text& label, std::string& scratch);

}  // namespace engine
