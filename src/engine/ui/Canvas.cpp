/*
 * Turns window sizes into a canvas size and scale, lays elements out on that canvas and finds the
 * one under a point. Layout and drawing transforms stay separate: WorldRect gives a rect without
 * scale or rotation, and WorldMatrix carries it to where it appears. Hit tests go the other way,
 * taking the point back through the inverse matrix and comparing it with the plain rect. All
 * layout reads one shared canvas size, so SetCanvasSize must run before rects are asked for after
 * a resize.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "../App.h"
#include "../GameObject.h"
#include "Graphic.h"
#include "ScrollRect.h"

namespace engine {

PixelRect Canvas::ViewportFor(int w, int h) {
    if (w <= 0 || h <= 0 || w >= h) return {0, 0, std::max(w, 0), std::max(h, 0)};
    // A 1080x1920 window gets a band of 608 pixels (607.5 rounded), starting at y = 656.
    int band = std::max(1, static_cast<int>(std::lround(w * (kReferenceHeight / kReferenceWidth))));
    return {0, (h - band) / 2, w, band};
}

Vec2 Canvas::SizeFor(int w, int h) {
    PixelRect view = ViewportFor(w, h);
    float s = ScaleFor(w, h);
    return {static_cast<float>(view.w) / s, static_cast<float>(view.h) / s};
}

float Canvas::ScaleFor(int w, int h) {
    PixelRect view = ViewportFor(w, h);
    if (view.w <= 0 || view.h <= 0) return 1.0f;
    // The smaller ratio makes the whole reference fit, and SizeFor turns the spare pixels into
    // extra units: 2560x1080 has scale 1 and a canvas 2560 wide.
    return std::min(static_cast<float>(view.w) / kReferenceWidth,
                    static_cast<float>(view.h) / kReferenceHeight);
}

namespace ui {

namespace {
Vec2 g_canvasSize{Canvas::kReferenceWidth, Canvas::kReferenceHeight};

bool IsCanvasRoot(const GameObject& o) {
    return o.GetComponent<Canvas>() != nullptr;
}
}  // namespace

Vec2 CanvasSize() {
    return g_canvasSize;
}
void SetCanvasSize(Vec2 size) {
    g_canvasSize = size;
}

Rect WorldRect(const GameObject& o) {
    // Ends the recursion: a canvas or parentless object fills the canvas, whatever its own
    // RectTransform says.
    if (IsCanvasRoot(o) || !o.parent()) return {{0, 0}, g_canvasSize};
    Rect p = WorldRect(*o.parent());
    Vec2 ps = p.size();
    const RectTransform& r = o.rect;
    Vec2 aMin = p.min + Vec2{ps.x * r.anchorMin.x, ps.y * r.anchorMin.y};
    Vec2 aMax = p.min + Vec2{ps.x * r.anchorMax.x, ps.y * r.anchorMax.y};
    // sizeDelta adds to the anchor span. With anchors 0 to 1 in a 1920x1080 parent, -40 on both
    // axes gives 1880x1040; with equal anchors it is the size itself.
    Vec2 size = (aMax - aMin) + r.sizeDelta;
    Vec2 pivotPos =
        aMin + Vec2{(aMax.x - aMin.x) * r.pivot.x, (aMax.y - aMin.y) * r.pivot.y} + r.anchoredPosition;
    Vec2 min = pivotPos - Vec2{size.x * r.pivot.x, size.y * r.pivot.y};
    return {min, min + size};
}

Vec2 Affine::Apply(Vec2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A zero scale cannot be undone; the zero matrix avoids the division and sends every point to
    // (0, 0).
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Scale, then rotation, about the element's pivot point.
static Affine LocalTransform(const GameObject& o) {
    if (IsCanvasRoot(o) || (o.localScale == Vec2{1, 1} && o.localRotation == 0.0f)) return {};
    Rect r = WorldRect(o);
    Vec2 pv = r.min + Vec2{r.size().x * o.rect.pivot.x, r.size().y * o.rect.pivot.y};
    float rad = o.localRotation * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine rs{cs * o.localScale.x, sn * o.localScale.x, -sn * o.localScale.y, cs * o.localScale.y, 0, 0};
    Affine toPivot{1, 0, 0, 1, pv.x, pv.y};
    Affine fromPivot{1, 0, 0, 1, -pv.x, -pv.y};
    // Read right to left: the pivot moves to the origin, scale and rotation apply there, then it
    // moves back.
    return toPivot * rs * fromPivot;
}

Affine WorldMatrix(const GameObject& o) {
    Affine m = LocalTransform(o);
    // Each parent multiplies on the left, so the object's own transform applies first and the
    // root's last.
    for (const GameObject* p = o.parent(); p; p = p->parent()) m = LocalTransform(*p) * m;
    return m;
}

bool ContainsPoint(const GameObject& o, Vec2 p) {
    Vec2 local = WorldMatrix(o).Inverse().Apply(p);
    return WorldRect(o).Contains(local);
}

Vec2 CenterOf(const GameObject& o) {
    return WorldMatrix(o).Apply(WorldRect(o).center());
}

namespace {
// Children are drawn after (over) their parent and later siblings over earlier ones, so the search
// goes last child first, children before the parent.
GameObject* HitIn(GameObject& o, Vec2 p) {
    if (!o.activeSelf() || o.destroyed()) return nullptr;
    bool clips = o.GetComponent<ScrollRect>() != nullptr;
    // A ScrollRect hides its children outside its rect from the pointer.
    if (!clips || ContainsPoint(o, p)) {
        auto& ch = o.children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            if (GameObject* hit = HitIn(**it, p)) return hit;
    }
    if (auto* g = o.GetComponent<Graphic>(); g && g->raycastTarget && g->enabled() && ContainsPoint(o, p))
        return &o;
    return nullptr;
}
}  // namespace

GameObject* HitTest(Vec2 p) {
    if (!App::Exists()) return nullptr;
    std::vector<std::pair<int, GameObject*>> canvases;
    auto& scenes = App::Get().scenes();
    int order = 0;
    for (Scene* s : {&scenes.active(), &scenes.persistent()})
        for (auto& r : s->roots())
            if (auto* c = r->GetComponent<Canvas>(); c && r->activeSelf() && !r->destroyed())
                canvases.emplace_back(c->sortingOrder * 1000 + order++, r.get());
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [_, root] : canvases)
        if (GameObject* hit = HitIn(*root, p)) return hit;
    return nullptr;
}

}  // namespace ui
}  // namespace engine
