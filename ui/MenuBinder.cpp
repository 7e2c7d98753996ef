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
    refreshers_.push_back(
        [action, checked = std::move(checked)] { action->setChecked(checked()); });
    return action;
}

QAction* MenuBinder::radio(QMenu* menu, QActionGroup* group, const char* name,
                           const QString& caption, std::function<bool()> checked,
                           std::function<void()> click, const QString& hint) {
    QAction* action = toggle(menu, name, caption, std::move(checked), std::move(click), {}, hint);
    if (group) group->addAction(action);
    return action;
}

void MenuBinder::visibleWhen(QAction* action, std::function<bool()> visible) {
    action->setVisible(visible());
    refreshers_.push_back(
        [action, visible = std::move(visible)] { action->setVisible(visible()); });
}

void MenuBinder::enabledWhen(QAction* action, std::function<bool()> enabled) {
    action->setEnabled(enabled());
    refreshers_.push_back(
        [action, enabled = std::move(enabled)] { action->setEnabled(enabled()); });
}

void MenuBinder::captionFrom(QAction* action, std::function<QString()> caption) {
    action->setText(caption());
    refreshers_.push_back([action, caption = std::move(caption)] { action->setText(caption()); });
}

void MenuBinder::watch(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this] { refresh(); });
}

void MenuBinder::refresh() {
    for (const auto& r : refreshers_) r();
}

}  // namespace aerotrace
