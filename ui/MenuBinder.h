#pragma once
// Menu items bound to the station's plain data: each check mark and each visible or enabled
// state is read from the data whenever a menu opens or an item was used, so the settings file,
// the decoder link and the menus never disagree.
#include <QAction>
#include <QKeySequence>
#include <functional>
#include <vector>

class QActionGroup;
class QMenu;

namespace aerotrace {

class MenuBinder : public QObject {
    Q_OBJECT
  public:
    explicit MenuBinder(QObject* parent) : QObject(parent) {}

    // A plain command.
    QAction* item(QMenu* menu, const char* name, const QString& caption,
                  std::function<void()> click, const QKeySequence& shortcut = {},
                  const QString& hint = {});
    // A check item: click changes the data, checked reads it.
    QAction* toggle(QMenu* menu, const char* name, const QString& caption,
                    std::function<bool()> checked, std::function<void()> click,
                    const QKeySequence& shortcut = {}, const QString& hint = {});
    // A radio item of group: its check is checked() too, so exactly the chosen one shows.
    QAction* radio(QMenu* menu, QActionGroup* group, const char* name, const QString& caption,
                   std::function<bool()> checked, std::function<void()> click,
                   const QString& hint = {});

    // periodic: also refreshed by refreshPeriodic (tool buttons and the menu bar's own items,
    // which no opening menu refreshes).
    void visibleWhen(QAction* action, std::function<bool()> visible, bool periodic = false);
    void enabledWhen(QAction* action, std::function<bool()> enabled, bool periodic = false);
    void captionFrom(QAction* action, std::function<QString()> caption, bool periodic = false);
    // Menus refresh their items when they open.
    void watch(QMenu* menu);

    // While set, every binding made is periodic (the tool bar's).
    void setPeriodicBindings(bool on) { periodicBindings_ = on; }

    // Reads every bound state from the data.
    void refresh();
    // Reads the periodic ones only.
    void refreshPeriodic();

  signals:
    // An item was used (after its data changed and the menus were refreshed).
    void used();

  private:
    QAction* make(QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut, const QString& hint);
    void add(std::function<void()> refresher, bool periodic);
    std::vector<std::function<void()>> refreshers_;
    std::vector<std::function<void()>> periodic_;
    bool periodicBindings_ = false;
};

}  // namespace aerotrace
