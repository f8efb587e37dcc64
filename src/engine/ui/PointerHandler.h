#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Pointer callbacks a component can take from the event system: mix it into a Component. The event
// system looks from the object under the pointer up through its parents for the first enabled handler
// that handles presses (down, up, click), drags, or the wheel.
//   press    down on it; up wherever the pointer is released; click when released over the same handler
//   drag     begins once the pointer has moved the drag threshold (at once without it); a drag that
//            begins on another handler than the pressed one cancels the press's click
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }
    virtual bool UsesDragThreshold() const { return true; }

    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}
};

}  // namespace engine
