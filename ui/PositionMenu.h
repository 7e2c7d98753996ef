#pragma once
// The position items of the "File" menu: `load1` "load", `loaddefault1` "load default",
// `save1` "save as..", `savedef` "save default", and the submenu `positiononstartup1`
// "position on startup" with its radio items "default" and "last".
class QMenu;
class QWidget;

namespace aerotrace {

class Station;

void addPositionItems(QMenu& file, QWidget& window, Station& station);

}  // namespace aerotrace
