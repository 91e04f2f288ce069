#pragma once

#include <string>

#include "Graphic.h"

namespace engine {

// A UTF-8 label drawn into its rect with DejaVu Sans.
class Text : public Graphic {
  public:
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    std::string text;
    int fontSize = 40;  // canvas units
    bool bold = false;
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;     // wraps at the rect's width; otherwise shrinks to fit
    bool shadow = false;  // a soft drop shadow for texts over pictures
    Text() { raycastTarget = false; }
};

}  // namespace engine
