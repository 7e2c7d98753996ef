#pragma once
// The map's menus "View", "Colors" and "Config", built from the option tables of the map.
class QMenuBar;
class QWidget;

namespace aerotrace {

class MenuBinder;
class Station;

void buildMapMenus(QWidget& window, MenuBinder& binder, Station& station, QMenuBar* bar);

}  // namespace aerotrace
