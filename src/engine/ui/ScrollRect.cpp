#include "ScrollRect.h"

#include <algorithm>

#include "../GameObject.h"
#include "Canvas.h"

namespace engine {

GameObject* ScrollRect::content() const {
    GameObject& o = gameObject();
    if (GameObject* c = o.Find("Content")) return c;
    if (GameObject* v = o.Find("Viewport/Content")) return v;
    return o.GetChild(0);
}

namespace {
// How far the content can move along each axis (content larger than the viewport).
Vec2 Range(const GameObject& view, const GameObject& content) {
    Vec2 vs = ui::WorldRect(view).size();
    Vec2 cs = content.rect.sizeDelta;
    Rect cr = ui::WorldRect(content);
    cs = cr.size();
    return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}
}  // namespace

// Content is laid out from the top left of the viewport: anchored x 0 shows its left edge,
// anchored y 0 its top edge; scrolling moves x toward -range and y toward +range.
void ScrollRect::Clamp() {
    GameObject* c = content();
    if (!c) return;
    Vec2 range = Range(gameObject(), *c);
    Vec2& p = c->rect.anchoredPosition;
    p.x = std::clamp(p.x, -range.x, 0.0f);
    p.y = std::clamp(p.y, 0.0f, range.y);
}

void ScrollRect::OnDrag(Vec2, Vec2 delta) {
    GameObject* c = content();
    if (!c) return;
    if (horizontal) c->rect.anchoredPosition.x += delta.x;
    if (vertical) c->rect.anchoredPosition.y += delta.y;
    Clamp();
}

void ScrollRect::Update() {
    Clamp();
    if (verticalScrollbar) verticalScrollbar->value = verticalNormalizedPosition();
}

float ScrollRect::verticalNormalizedPosition() const {
    GameObject* c = content();
    if (!c) return 1.0f;
    float range = Range(gameObject(), *c).y;
    return range <= 0.0f ? 1.0f : 1.0f - c->rect.anchoredPosition.y / range;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    GameObject* c = content();
    if (!c) return;
    c->rect.anchoredPosition.y = (1.0f - std::clamp(v, 0.0f, 1.0f)) * Range(gameObject(), *c).y;
}

float ScrollRect::horizontalNormalizedPosition() const {
    GameObject* c = content();
    if (!c) return 0.0f;
    float range = Range(gameObject(), *c).x;
    return range <= 0.0f ? 0.0f : -c->rect.anchoredPosition.x / range;
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    GameObject* c = content();
    if (!c) return;
    c->rect.anchoredPosition.x = -std::clamp(v, 0.0f, 1.0f) * Range(gameObject(), *c).x;
}

void Scrollbar::OnDrag(Vec2, Vec2 delta) {
    Rect r = ui::WorldRect(gameObject());
    float len = std::max(1.0f, r.size().y * (1.0f - size));
    value = std::clamp(value + delta.y / len, 0.0f, 1.0f);
}

}  // namespace engine
