/*
 * Keeps menu actions in step with data held elsewhere. Each binding becomes a function that copies
 * one state from the data to its action, stored in the general or the periodic list. Using an item
 * or opening a watched menu runs both lists, while refreshPeriodic runs the second alone. The
 * functions hold plain action pointers, so a bound action must live as long as refreshes can
 * happen.
 */
#include "ui/MenuBinder.h"

#include <QActionGroup>
#include <QMenu>

namespace aerotrace {

QAction* MenuBinder::make(QMenu* menu, const char* name, const QString& caption,
                          const QKeySequence& shortcut, const QString& hint) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    return action;
}

QAction* MenuBinder::item(QMenu* menu, const char* name, const QString& caption,
                          std::function<void()> click, const QKeySequence& shortcut,
                          const QString& hint) {
    QAction* action = make(menu, name, caption, shortcut, hint);
    // The order matters: the data changes first, then the actions are read again, and only then
    // are listeners told. refresh cannot start another click, because setChecked does not emit
    // triggered.
    connect(action, &QAction::triggered, this, [this, click = std::move(click)] {
        click();
        refresh();
        emit used();
    });
    return action;
}

QAction* MenuBinder::toggle(QMenu* menu, const char* name, const QString& caption,
                            std::function<bool()> checked, std::function<void()> click,
                            const QKeySequence& shortcut, const QString& hint) {
    QAction* action = item(menu, name, caption, std::move(click), shortcut, hint);
    action->setCheckable(true);
    action->setChecked(checked());
    // Qt flips the check mark itself on a click; this puts it back to what the data says, for
    // instance when the click changed nothing.
    refreshers_.push_back(
        [action, checked = std::move(checked)] { action->setChecked(checked()); });
    return action;
}

QAction* MenuBinder::radio(QMenu* menu, QActionGroup* group, const char* name,
                           const QString& caption, std::function<bool()> checked,
                           std::function<void()> click, const QString& hint) {
    QAction* action = toggle(menu, name, caption, std::move(checked), std::move(click), {}, hint);
    // The group may be null; the item then depends on checked alone.
    if (group) group->addAction(action);
    return action;
}

void MenuBinder::add(std::function<void()> refresher, bool periodic) {
    // Run once at binding time so the action is right before the first refresh, and before the
    // move below empties the function.
    refresher();
    (periodic || periodicBindings_ ? periodic_ : refreshers_).push_back(std::move(refresher));
}

void MenuBinder::visibleWhen(QAction* action, std::function<bool()> visible, bool periodic) {
    add([action, visible = std::move(visible)] { action->setVisible(visible()); }, periodic);
}

void MenuBinder::enabledWhen(QAction* action, std::function<bool()> enabled, bool periodic) {
    add([action, enabled = std::move(enabled)] { action->setEnabled(enabled()); }, periodic);
}

void MenuBinder::captionFrom(QAction* action, std::function<QString()> caption, bool periodic) {
    add(
        [action, caption = std::move(caption)] {
            // Setting the text only on a real change spares needless change signals and menu
            // updates at every periodic refresh.
            const QString text = caption();
            if (action->text() != text) action->setText(text);
        },
        periodic);
}

void MenuBinder::watch(QMenu* menu) {
    // aboutToShow comes before the menu is displayed, so outdated states are not seen.
    connect(menu, &QMenu::aboutToShow, this, [this] { refresh(); });
}

void MenuBinder::refresh() {
    for (const auto& r : refreshers_) r();
    refreshPeriodic();
}

void MenuBinder::refreshPeriodic() {
    for (const auto& r : periodic_) r();
}

}  // namespace aerotrace
