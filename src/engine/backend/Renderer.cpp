#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "../Camera.h"
#include "../GameObject.h"
#include "../Resources.h"
#include "../Scene.h"
#include "../ui/Image.h"
#include "../ui/ScrollRect.h"
#include "../ui/Text.h"

namespace engine {

namespace {
constexpr int kMaxTextPixels = 1024;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}
// Both sides positive and finite (false for NaN).
bool HasArea(Vec2 size) {
    return size.x > 0.0f && size.y > 0.0f && size.x < 1e9f && size.y < 1e9f;
}
SDL_Color ToSdl(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The largest rect of the picture's aspect ratio centred in `r`.
Rect FitAspect(const Rect& r, int width, int height) {
    if (width <= 0 || height <= 0) return r;
    Vec2 size = r.size();
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Vec2 fit = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
    Vec2 min = r.center() - fit * 0.5f;
    return {min, min + fit};
}

// The pixel bounds of `rect`, grown by half its size on each side: what an element draws stays within
// that (a text's lines may reach a little past its rect, its shadow a few pixels more).
SDL_FRect DrawnBounds(const Rect& rect, const ui::Affine& toPixels) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vec2 p : {rect.min, rect.max, Vec2{rect.min.x, rect.max.y}, Vec2{rect.max.x, rect.min.y}}) {
        Vec2 q = toPixels.Apply(p);
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    float w = maxX - minX, h = maxY - minY;
    return {minX - w * 0.5f, minY - h * 0.5f, w * 2.0f, h * 2.0f};
}

// False only when the element surely draws nothing inside `clip` (NaN bounds are drawn, and refused later).
bool MayShowIn(const SDL_FRect& bounds, const SDL_Rect& clip) {
    return !(
        bounds.x > static_cast<float>(clip.x + clip.w) || bounds.y > static_cast<float>(clip.y + clip.h) ||
        bounds.x + bounds.w < static_cast<float>(clip.x) || bounds.y + bounds.h < static_cast<float>(clip.y));
}

TextTextures::Align AlignOf(Text::Align a) {
    switch (a) {
        case Text::Align::Left:
            return TextTextures::Align::Left;
        case Text::Align::Right:
            return TextTextures::Align::Right;
        default:
            return TextTextures::Align::Center;
    }
}
}  // namespace

Renderer::Renderer(SDL_Renderer* target) : sdl_(target), sprites_(target), texts_(target) {}

void Renderer::Draw(SceneManager& scenes, const Resources& resources) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    texts_.BeginFrame(resources);
    sprites_.ReleaseUnused();
    SDL_RenderSetClipRect(sdl_, nullptr);
    clips_.clear();
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);

    // The game is drawn in its viewport (a band across a portrait output, black bars around it); every
    // pixel position below, clip rectangles included, is relative to the viewport.
    SDL_RenderSetViewport(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    PixelRect view = Canvas::ViewportFor(w, h);
    SDL_Rect viewport{view.x, view.y, view.w, view.h};
    SDL_RenderSetViewport(sdl_, &viewport);

    // The canvas is laid out for this output's aspect; the frame loop sets the same size every frame,
    // setting it here too keeps a screenshot of another size consistent.
    ui::SetCanvasSize(Canvas::SizeFor(w, h));
    pixelsPerUnit_ = Canvas::ScaleFor(w, h);
    // Canvas units are y-up from the bottom left; pixels are y-down from the top left.
    canvasToPixels_ = {pixelsPerUnit_, 0, 0, -pixelsPerUnit_, 0, static_cast<float>(view.h)};

    DrawWorld(scenes, view.w, view.h);
    DrawCanvases(scenes);
    SDL_RenderSetClipRect(sdl_, nullptr);
    // A screenshot reads the whole output, bars included.
    SDL_RenderSetViewport(sdl_, nullptr);
}

void Renderer::DrawWorld(SceneManager& scenes, int w, int h) {
    Camera* camera = Camera::main();
    SDL_Color bg = camera ? ToSdl(camera->background) : SDL_Color{0, 0, 0, 255};
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    // A clear would paint the bars around the viewport too.
    SDL_Rect all{0, 0, w, h};
    SDL_RenderFillRect(sdl_, &all);
    if (!camera || !(camera->orthographicSize > 0.0f)) return;

    world_.clear();
    for (auto& root : scenes.active().roots()) CollectSprites(*root);
    // Sorting order, then hierarchy order; std::sort with an explicit tie-break allocates nothing.
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
    });

    // The view is 2 * orthographicSize world units high, centred on the camera, as WorldToViewport has it.
    float ppu = static_cast<float>(h) / (2.0f * camera->orthographicSize);
    Vec2 c = camera->gameObject().position();
    ui::Affine worldToPixels{ppu, 0, 0, -ppu, w * 0.5f - c.x * ppu, h * 0.5f + c.y * ppu};
    for (const WorldItem& item : world_) DrawSprite(*item.renderer, worldToPixels);
}

void Renderer::CollectSprites(const GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    for (auto& c : o.components())
        if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get()); sr && sr->enabled())
            world_.push_back({sr->sortingOrder, static_cast<int>(world_.size()), sr});
    for (auto& child : o.children()) CollectSprites(*child);
}

void Renderer::DrawSprite(const SpriteRenderer& sr, const ui::Affine& worldToPixels) {
    if (!(sr.color.a > 0.0f)) return;
    SDL_Texture* texture = nullptr;
    if (sr.sprite) {
        const SpriteTextures::Entry* e = sprites_.Get(*sr.sprite);
        if (!e) return;
        texture = e->texture;
    }
    const GameObject& o = sr.gameObject();
    Vec2 pos = o.position();
    float rad = o.rotation() * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float sx = sr.size.x * o.localScale.x, sy = sr.size.y * o.localScale.y;
    // Unit quad centred on the object, scaled to its size, rotated counter-clockwise, placed at its position.
    ui::Affine local{cs * sx, sn * sx, -sn * sy, cs * sy, pos.x, pos.y};
    const float xs[2] = {-0.5f, 0.5f}, ys[2] = {-0.5f, 0.5f};
    const float us[2] = {0.0f, 1.0f}, vs[2] = {1.0f, 0.0f};
    geometry_.AddGrid(worldToPixels * local, xs, us, 2, ys, vs, 2, ToSdl(sr.color), false);
    geometry_.Flush(sdl_, texture);
}

void Renderer::DrawCanvases(SceneManager& scenes) {
    canvases_.clear();
    for (Scene* s : {&scenes.active(), &scenes.persistent()}) {
        for (auto& root : s->roots()) {
            auto* canvas = root->GetComponent<Canvas>();
            if (canvas && canvas->enabled() && root->activeSelf() && !root->destroyed())
                canvases_.push_back({canvas->sortingOrder, static_cast<int>(canvases_.size()), root.get()});
        }
    }
    // The persistent scene's canvases come after the active scene's at the same order, as hit tests see them.
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasItem& a, const CanvasItem& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
    });
    for (const CanvasItem& item : canvases_) DrawElement(*item.root);
}

void Renderer::DrawElement(const GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    Rect rect = ui::WorldRect(o);
    ui::Affine toPixels = canvasToPixels_ * ui::WorldMatrix(o);
    const ScrollRect* scroll = nullptr;
    // Inside a scroll view, the rows scrolled out of it are not drawn at all (its children still are
    // looked at: they may lie elsewhere).
    const bool shown = clips_.empty() || MayShowIn(DrawnBounds(rect, toPixels), clips_.back());
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            if (shown) DrawImage(*image, rect, toPixels);
        } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
            if (shown) DrawText(*text, rect, toPixels);
        } else if (auto* sr = dynamic_cast<const ScrollRect*>(c.get())) {
            scroll = sr;
        }
    }
    if (o.children().empty()) return;
    if (scroll && !PushClip(rect, toPixels)) return;
    for (auto& child : o.children()) DrawElement(*child);
    if (scroll) PopClip();
}

void Renderer::DrawQuad(const Rect& r, float u0, float v0, float u1, float v1, const ui::Affine& toPixels,
                        SDL_Color color, SDL_Texture* texture) {
    // Texture rows run top-down while canvas y runs up, so the top edge (max.y) takes v0.
    const float xs[2] = {r.min.x, r.max.x}, ys[2] = {r.min.y, r.max.y};
    const float us[2] = {u0, u1}, vs[2] = {v1, v0};
    geometry_.AddGrid(toPixels, xs, us, 2, ys, vs, 2, color, true);
    geometry_.Flush(sdl_, texture);
}

void Renderer::DrawImage(const Image& image, const Rect& rect, const ui::Affine& toPixels) {
    if (!(image.color.a > 0.0f) || !HasArea(rect.size())) return;
    SDL_Color color = ToSdl(image.color);
    const SpriteTextures::Entry* tex = nullptr;
    if (image.sprite) {
        tex = sprites_.Get(*image.sprite);
        if (!tex) return;  // a broken picture draws nothing, not a coloured box
    }
    Rect dst = rect;
    if (tex && image.preserveAspect) dst = FitAspect(rect, tex->width, tex->height);

    if (image.type == Image::Type::Sliced && tex && image.sprite->sliced()) {
        const auto& b = image.sprite->border;  // left, top, right, bottom in sprite pixels
        float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
        // One sprite pixel is one canvas unit; borders shrink together when the rect is smaller than both.
        Vec2 size = dst.size();
        // Borders a manifest got wrong (negative, or wider than the decoded picture) are brought within it.
        auto border = [](int v, float limit) { return std::clamp(static_cast<float>(v), 0.0f, limit); };
        float l = border(b[0], tw), r = border(b[2], tw), t = border(b[1], th), bo = border(b[3], th);
        if (l + r > tw) l *= tw / (l + r), r = tw - l;
        if (t + bo > th) t *= th / (t + bo), bo = th - t;
        float fx = l + r > size.x ? size.x / (l + r) : 1.0f;
        float fy = t + bo > size.y ? size.y / (t + bo) : 1.0f;
        const float xs[4] = {dst.min.x, dst.min.x + l * fx, dst.max.x - r * fx, dst.max.x};
        const float ys[4] = {dst.min.y, dst.min.y + bo * fy, dst.max.y - t * fy, dst.max.y};
        const float us[4] = {0.0f, l / tw, 1.0f - r / tw, 1.0f};
        const float vs[4] = {1.0f, 1.0f - bo / th, t / th, 0.0f};
        geometry_.AddGrid(toPixels, xs, us, 4, ys, vs, 4, color, true);
        geometry_.Flush(sdl_, tex->texture);
        return;
    }
    float u1 = 1.0f;
    if (image.type == Image::Type::Filled) {
        if (!(image.fillAmount > 0.0f)) return;
        float fill = std::min(image.fillAmount, 1.0f);
        dst.max.x = dst.min.x + dst.size().x * fill;
        u1 = fill;
    }
    DrawQuad(dst, 0.0f, 0.0f, u1, 1.0f, toPixels, color, tex ? tex->texture : nullptr);
}

void Renderer::DrawText(const Text& text, const Rect& rect, const ui::Affine& toPixels) {
    if (text.text.empty() || !(text.color.a > 0.0f) || !HasArea(rect.size())) return;
    float k = pixelsPerUnit_;
    TextTextures::Layout layout;
    layout.bold = text.bold;
    layout.wrap = text.wrap;
    layout.align = AlignOf(text.align);
    layout.boxWidth = static_cast<int>(std::clamp(rect.size().x * k, 1.0f, 16384.0f));
    layout.boxHeight = static_cast<int>(std::clamp(rect.size().y * k, 1.0f, 16384.0f));
    // A size the box could not hold anyway is never rasterised (a huge size would allocate a huge glyph).
    float pixels =
        std::clamp(static_cast<float>(text.fontSize) * k, 1.0f, static_cast<float>(kMaxTextPixels));
    layout.pixelSize = std::min(static_cast<int>(std::lround(pixels)), layout.boxHeight);
    const TextTextures::Entry* e = texts_.Get(ShownText(text, shownScratch_), layout);
    if (!e) return;

    Vec2 size{static_cast<float>(e->width) / k, static_cast<float>(e->height) / k};
    Vec2 min;
    switch (text.align) {
        case Text::Align::Left:
            min.x = rect.min.x;
            break;
        case Text::Align::Right:
            min.x = rect.max.x - size.x;
            break;
        default:
            min.x = rect.center().x - size.x * 0.5f;
            break;
    }
    switch (text.valign) {
        case Text::VAlign::Top:
            min.y = rect.max.y - size.y;
            break;
        case Text::VAlign::Bottom:
            min.y = rect.min.y;
            break;
        default:
            min.y = rect.center().y - size.y * 0.5f;
            break;
    }
    // A text that fits is drawn whole (its line spacing may reach a little past the rect); one too big
    // even at the smallest size is cut at the rect, as is anything past the rect's sides.
    auto drawCropped = [&](Vec2 at, SDL_Color color) {
        Rect dst{at, at + size};
        float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
        if (dst.min.x < rect.min.x) u0 = (rect.min.x - dst.min.x) / size.x, dst.min.x = rect.min.x;
        if (dst.max.x > rect.max.x) u1 = 1.0f - (dst.max.x - rect.max.x) / size.x, dst.max.x = rect.max.x;
        if (!e->fits) {
            // v runs down the texture from its top (max.y).
            if (dst.max.y > rect.max.y) v0 = (dst.max.y - rect.max.y) / size.y, dst.max.y = rect.max.y;
            if (dst.min.y < rect.min.y) v1 = 1.0f - (rect.min.y - dst.min.y) / size.y, dst.min.y = rect.min.y;
        }
        if (dst.max.x > dst.min.x && dst.max.y > dst.min.y)
            DrawQuad(dst, u0, v0, u1, v1, toPixels, color, e->texture);
    };
    if (text.shadow) {
        float off = std::max(1.0f, static_cast<float>(layout.pixelSize) * 0.06f) / k;
        drawCropped(min + Vec2{off, -off}, ToSdl({0.0f, 0.0f, 0.0f, text.color.a * 0.45f}));
    }
    drawCropped(min, ToSdl(text.color));
}

bool Renderer::PushClip(const Rect& rect, const ui::Affine& toPixels) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vec2 p : {rect.min, rect.max, Vec2{rect.min.x, rect.max.y}, Vec2{rect.max.x, rect.min.y}}) {
        Vec2 q = toPixels.Apply(p);
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    if (!(maxX - minX < 1e7f && maxY - minY < 1e7f && std::fabs(minX) < 1e7f && std::fabs(minY) < 1e7f))
        return false;
    SDL_Rect clip{static_cast<int>(std::lround(minX)), static_cast<int>(std::lround(minY)), 0, 0};
    clip.w = static_cast<int>(std::lround(maxX)) - clip.x;
    clip.h = static_cast<int>(std::lround(maxY)) - clip.y;
    if (!clips_.empty()) {
        SDL_Rect outer = clips_.back();
        if (!SDL_IntersectRect(&outer, &clip, &clip)) return false;
    }
    if (clip.w <= 0 || clip.h <= 0) return false;
    clips_.push_back(clip);
    SDL_RenderSetClipRect(sdl_, &clip);
    return true;
}

void Renderer::PopClip() {
    clips_.pop_back();
    SDL_RenderSetClipRect(sdl_, clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace engine
