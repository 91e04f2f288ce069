#include "Geometry.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kFarAway = 1.0e7f;  // pixels
}  // namespace

void Geometry::AddGrid(const ui::Affine& m, const float* xs, const float* us, int nx, const float* ys,
                       const float* vs, int ny, SDL_Color color, bool snap) {
    int base = static_cast<int>(vertices_.size());
    snap = snap && m.b == 0.0f && m.c == 0.0f;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            Vec2 p = m.Apply({xs[i], ys[j]});
            if (snap) p = {std::round(p.x), std::round(p.y)};
            // A position that is not a number (or absurdly far off) must never reach the rasteriser,
            // which converts it to an integer; the whole grid is dropped.
            if (!(std::fabs(p.x) < kFarAway && std::fabs(p.y) < kFarAway)) {
                vertices_.resize(static_cast<size_t>(base));
                return;
            }
            vertices_.push_back(SDL_Vertex{{p.x, p.y}, color, {us[i], vs[j]}});
        }
    }
    for (int j = 0; j + 1 < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            // Cells of zero width or height (a nine-slice without a centre) add nothing.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // a b on one row, c d on the next. This order lets SDL's software renderer see the two
            // triangles as one rectangle and blit it, four times faster than rasterising triangles.
            int a = base + j * nx + i, b = a + 1, c = a + nx, d = c + 1;
            indices_.insert(indices_.end(), {a, b, c, b, d, c});
        }
    }
}

void Geometry::Flush(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
