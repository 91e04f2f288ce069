#pragma once

#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

#include "../Math.h"
#include "../ui/Canvas.h"
#include "Geometry.h"
#include "SpriteTextures.h"
#include "TextTextures.h"

namespace engine {

class GameObject;
class Image;
class Resources;
class SceneManager;
class SpriteRenderer;
class Text;

// Draws one frame into an SDL renderer at its output size: first the world (the active scene's sprite
// renderers through the main camera), then every canvas of the active and persistent scenes. Each
// renderer keeps its own caches of decoded sprites and rendered texts.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* target);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws; does not present.
    void Draw(SceneManager& scenes, const Resources& resources);
    size_t cachedTextCount() const { return texts_.size(); }

  private:
    void DrawWorld(SceneManager& scenes, int width, int height);
    // Appends the enabled sprite renderers of the active subtree in hierarchy order.
    void CollectSprites(const GameObject& object);
    void DrawSprite(const SpriteRenderer& sr, const ui::Affine& worldToPixels);
    void DrawCanvases(SceneManager& scenes);
    void DrawElement(const GameObject& object);
    void DrawImage(const Image& image, const Rect& rect, const ui::Affine& toPixels);
    void DrawText(const Text& text, const Rect& rect, const ui::Affine& toPixels);
    void DrawQuad(const Rect& rect, float u0, float v0, float u1, float v1, const ui::Affine& toPixels,
                  SDL_Color color, SDL_Texture* texture);
    // Narrows the clip rectangle to the pixel bounds of `rect`; false when nothing stays visible.
    bool PushClip(const Rect& rect, const ui::Affine& toPixels);
    void PopClip();

    SDL_Renderer* sdl_;
    SpriteTextures sprites_;
    TextTextures texts_;
    std::string shownScratch_;  // a label's text cut to what it shows, reused
    Geometry geometry_;
    ui::Affine canvasToPixels_;
    float pixelsPerUnit_ = 1.0f;  // canvas scale
    std::vector<SDL_Rect> clips_;
    struct WorldItem {
        int sortingOrder;
        int sequence;  // hierarchy order
        const SpriteRenderer* renderer;
    };
    std::vector<WorldItem> world_;
    struct CanvasItem {
        int sortingOrder;
        int sequence;
        const GameObject* root;
    };
    std::vector<CanvasItem> canvases_;
};

}  // namespace engine
