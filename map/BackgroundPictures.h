#pragma once
// The two background pictures under the map: the one built from map tiles and the SRTM
// relief picture. Each belongs to the view its anchor (MapView::tileAnchor, srtmAnchor)
// records; the position files save and restore both.
#include <QImage>

namespace aerotrace {

struct BackgroundPictures {
    QImage tile;
    QImage srtm;
};

}  // namespace aerotrace
