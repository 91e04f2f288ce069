/*
 * Slides a row of cells under a fixed window by turning `currentDisc` into a content offset; the
 * owner sets the handles and `cells` first.
 */
#include "DiscCarousel.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

void DiscCarousel::Reset() {
    currentDisc = kWindowCells;
    MoveContent(false);
}

void DiscCarousel::Right() {
    // With four cells or fewer this holds from the start, so the content stays put.
    if (currentDisc >= cells) return;
    ++currentDisc;
    MoveContent(true);
    if (leftBtn) leftBtn->SetActive(true);
    if (rightBtn) rightBtn->SetActive(currentDisc != cells);
}

void DiscCarousel::Left() {
    if (currentDisc <= kWindowCells) return;
    --currentDisc;
    MoveContent(true);
    if (rightBtn) rightBtn->SetActive(true);
    if (leftBtn) leftBtn->SetActive(currentDisc != kWindowCells);
}

void DiscCarousel::MoveContent(bool animate) {
    engine::GameObject* c = content.get();
    if (!c) return;
    // The content's left edge sits at the window's left edge for the first four cells; each step is a cell.
    engine::Vec2 to{-(currentDisc - kWindowCells) * kCellWidth, c->rect.anchoredPosition.y};
    // A move still running from the last press would otherwise go on writing the position against
    // the new one.
    engine::Tween::Kill(*c);
    if (!animate) {
        c->rect.anchoredPosition = to;
        return;
    }
    engine::Tween::AnchoredMove(*c, to, kMoveSeconds).SetEase(engine::Ease::OutQuad).SetLink(*c);
}
