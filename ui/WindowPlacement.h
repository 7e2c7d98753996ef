#pragma once
// Showing and hiding a sub-window through its remembered place.
#include <QWidget>

#include "station/WindowPlace.h"

namespace aerotrace {

// Hiding a visible window stores its rectangle.
inline void hidePlaced(QWidget& window, WindowPlace& place) {
    if (!window.isVisible()) return;
    place = {window.y(), window.x(), window.width(), window.height()};
    window.hide();
}

// Showing a hidden window moves it first to the stored top and left, when it was ever placed;
// its size stays as designed.
inline void showPlaced(QWidget& window, const WindowPlace& place) {
    if (!window.isVisible() && place.width > 0) window.move(place.left, place.top);
    window.show();
}

// The window takes all four values.
inline void setPlace(QWidget& window, const WindowPlace& place) {
    window.move(place.left, place.top);
    if (place.width > 0 && place.height > 0) window.resize(place.width, place.height);
}

}  // namespace aerotrace
