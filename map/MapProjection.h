#pragma once
// Enters the map lists into the view's projection pass, each at its layer's place.
namespace aerotrace {

class MapView;
struct MapLists;

void registerMapProjection(MapView& view, MapLists& lists);

}  // namespace aerotrace
