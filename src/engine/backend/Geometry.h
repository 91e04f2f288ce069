#pragma once

#include <vector>

#include <SDL2/SDL.h>

#include "../ui/Canvas.h"

namespace engine {

// Triangles for SDL_RenderGeometry, built through an affine transform to output pixels. The buffers
// are kept between draws so a frame allocates nothing once they have grown.
class Geometry {
  public:
    // A grid of quads: corner points xs[0..nx) × ys[0..ny) (ascending, in the transform's input units)
    // with texture coordinates us × vs. nx = ny = 2 is one quad, 4 × 4 is a nine-slice. With `snap`, an
    // unrotated grid lands on whole pixels: neighbouring cells then share their edges exactly (the
    // software renderer truncates fractional rects, which leaves seams) and UI edges stay crisp.
    void AddGrid(const ui::Affine& toPixels, const float* xs, const float* us, int nx, const float* ys,
                 const float* vs, int ny, SDL_Color color, bool snap);
    // Draws what was added with `texture` (nullptr: plain colour) and empties the buffers.
    void Flush(SDL_Renderer* renderer, SDL_Texture* texture);

  private:
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
