/*
 * Moves a panel between y 0 when open and its own height when closed, with `moving` held from the
 * start of a slide until its end callback.
 */
#include "menu/simple_ddl.h"

#include "foundation/lerper.h"

namespace ShredderGame {

void SimpleDDL::start() {
    rect_ = getComponent<engine::RectTransform>();
    startSequence(closeAfterFirstFrame());
}

engine::Sequence SimpleDDL::closeAfterFirstFrame() {
    // The height is read one frame after start, so a size set during the first frame counts.
    co_await engine::nextFrame();
    if (rect_) rect_->anchoredPosition.y = panelHeight();
    closed = true;
}

float SimpleDDL::panelHeight() const { return rect_ ? rect_->rect().height : 0; }

void SimpleDDL::Toggle() {
    if (moving) return;
    if (closed) slide(panelHeight(), 0, false);
    else slide(0, panelHeight(), true);
}

void SimpleDDL::slide(float from, float to, bool closedAtEnd) {
    moving = true;
    // The callbacks can run after slide has returned, so they test `me` before using it instead of
    // capturing `this`.
    auto me = self<SimpleDDL>();
    auto step = [me](float y) {
        if (me && me->rect_) me->rect_->anchoredPosition.y = y;
    };
    auto done = [me, closedAtEnd] {
        if (!me) return;
        me->moving = false;
        me->closed = closedAtEnd;
    };
    Tools::Lerper::LerpFloat(from, to, kSlideSeconds, step, done, true);
}

}  // namespace ShredderGame
