/*
 * Builds the map's part of the menu bar from the option tables. Each command, check item and radio
 * item goes to the MenuBinder with callbacks: reading ones fetch check mark, icon or caption from
 * the station, clicking ones change the station. The menus therefore hold no state of their own,
 * and since each menu is watched, its items are re-read when it opens. The callbacks keep
 * references to the station and, for the colour dialog, the window, so both must outlive the menu
 * items.
 */
#include "ui/MapMenus.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <array>
#include <map>

#include "map/InterrogatorFilter.h"
#include "map/ViewOptionItems.h"
#include "station/Station.h"
#include "tracking/PlaneTable.h"
#include "ui/MenuBinder.h"

namespace aerotrace {
namespace {

// The size is passed on because a string_view need not end in a zero byte.
QString text(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Gives the table's view a terminating zero for the const char* parameters below. The temporary
// string lives until the end of the calling expression, so a pointer from its c_str() must not be
// kept beyond that.
std::string name(std::string_view s) {
    return std::string(s);
}

// Red sits in the lowest byte and blue in the third: 0x00FF8000 gives red 0, green 128, blue 255.
// The top byte is ignored.
QColor toQColor(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Inverse of toQColor: red 255, green 128, blue 0 gives 0x000080FF. Alpha is dropped.
uint32_t toBgr(const QColor& c) {
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// Config menu "drop Aircraft": one radio item per entry of kDropAircraftSeconds, in its order.
struct DropAircraftItem {
    const char* item;  // the menu item
    const char* caption;
};
// The position in this table is the index given to checkedDropAircraft and clickDropAircraft, so a
// new entry must go in at the same place in both tables. A surplus entry here fails to compile,
// but a missing one leaves null pointers at the end.
constexpr std::array<DropAircraftItem, kDropAircraftSeconds.size()> kDropAircraftItems = {{
    {"after20s1", "after 20 s"},
    {"after1min1", "after 1 min"},
    {"after5min1", "after 5 min"},
    {"after30min1", "after 30 min"},
    {"after1hour1", "after 1 hour"},
    {"never1", "after 10 houres"},
}};
constexpr const char* kDropAircraftHint =
    "time from the last received data until the aircraft data will be erased";
// Menu "show IFF-Reply": the items of ranks 0..4.
constexpr std::array<const char*, kRankedInterrogatorItems> kRankedReplyItems = {
    "N11", "N12", "N21", "N31", "N41"};
constexpr const char* kShowReplyHint = "show IFF replies of aircraft in graphic display";
constexpr const char* kHideAfter20sHint =
    "don't show aircraft without replay during the last 20 seconds ";

}  // namespace

void buildMapMenus(QWidget& window, MenuBinder& m, Station& st, QMenuBar* bar) {
    // The name is set on the menu and also on its action, the entry seen in the parent menu, so
    // either can be found by it.
    const auto submenu = [&m](QMenu* parent, const char* objectName, const QString& caption) {
        QMenu* sub = parent->addMenu(caption);
        sub->setObjectName(QString::fromLatin1(objectName));
        sub->menuAction()->setObjectName(QString::fromLatin1(objectName));
        m.watch(sub);
        return sub;
    };
    const auto top = [&m, bar](const char* objectName, const char* caption) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(objectName));
        m.watch(menu);
        return menu;
    };
    // The toggle is captured by value because the callbacks run long after this helper has
    // returned.
    const auto addToggle = [&](QMenu* menu, Toggle toggle) {
        const ToggleInfo& info = toggleInfo(toggle);
        return m.toggle(
            menu, name(info.menuItem).c_str(), text(info.caption),
            [&st, toggle] { return toggleValue(st.view.options, st.options, toggle); },
            [&st, toggle] { toggleClick(st, toggle); }, QKeySequence(text(info.shortcut)));
    };
    // Adds one radio item per table entry of the choice. An item is checked when its value equals
    // the stored one, so a stored value missing from the table leaves all of them unchecked. With
    // ownSubmenu false the items go straight into parent. The menu used is returned so that the
    // caller can append more to it.
    const auto addChoice = [&](QMenu* parent, Choice choice, bool ownSubmenu = true) {
        const ChoiceInfo& info = choiceInfo(choice);
        QMenu* menu = parent;
        if (ownSubmenu) {
            // Held in a variable so that c_str() stays valid throughout the submenu call.
            const std::string objectName = name(info.caption) + "Group";
            menu = submenu(parent, objectName.c_str(), text(info.caption));
        }
        // Owned by the menu and deleted with it.
        auto* group = new QActionGroup(menu);
        for (const ChoiceItemInfo& item : info.items) {
            const int value = item.value;
            m.radio(
                menu, group, name(item.menuItem).c_str(), text(item.caption),
                [&st, choice, value] { return choiceValue(st.view.options, choice) == value; },
                [&st, choice, value] { choiceClick(st, choice, value); });
        }
        return menu;
    };

    // --- View: every toggle of the View table, in its order.
    QMenu* view = top("View1", "View");
    for (const ToggleInfo& info : toggleItems())
        if (info.menu == "View") addToggle(view, info.toggle);

    // --- Colors: the fifteen colours with their swatches, the picture's colour mode, defaults.
    QMenu* colors = top("Colors1", "Colors");
    for (const ColourInfo& info : colourItems()) {
        // A colour without a menu item name cannot be chosen here.
        if (info.menuItem.empty()) continue;
        const Colour colour = info.colour;
        QAction* item =
            m.item(colors, name(info.menuItem).c_str(), text(info.caption), [&st, &window, colour] {
                // The dialog opens on the present colour and blocks until it is closed. Cancel
                // returns an invalid colour, and then the stored one stays.
                const QColor chosen = QColorDialog::getColor(
                    toQColor(colourValue(st.view.options.colours, colour)), &window);
                if (chosen.isValid()) colourChosen(st, colour, toBgr(chosen));
            });
        // Uses the enabled check as a refresh hook: it returns true, so the item stays enabled,
        // and redraws the swatch each time it is evaluated. That keeps the icon right after a new
        // choice or a reset to the defaults.
        m.enabledWhen(item, [item, &st, colour] {
            item->setIcon(QIcon(
                QPixmap::fromImage(colourSwatch(colourValue(st.view.options.colours, colour)))));
            return true;
        });
        // This caption depends on the view options, so the fixed one from the table is replaced at
        // each refresh.
        if (colour == Colour::AircraftLabel)
            m.captionFrom(item, [&st] { return text(aircraftLabelCaption(st.view.options)); });
    }
    colors->addSeparator();
    addChoice(colors, Choice::BackgroundColourMode);
    colors->addSeparator();
    m.item(colors, "defaults1", QStringLiteral("set to defaults"), [&st] { defaults1Click(st); });

    // --- Config
    QMenu* config = top("Config1", "Config");
    addChoice(config, Choice::RangeRings);
    addChoice(config, Choice::AirportNames);
    QMenu* track = submenu(config, "Aircrafttrack1", QStringLiteral("Aircraft track"));
    addChoice(track, Choice::Symbol);
    // The toggle added below the separator is not in the radio group, so checking it leaves the
    // chosen label kind alone.
    QMenu* label = addChoice(track, Choice::Label);
    label->addSeparator();
    addToggle(label, Toggle::RandomLabelColour);
    addToggle(track, Toggle::ShowPredictedPosition);
    addToggle(track, Toggle::ColourByAltitude);
    track->addSeparator();
    addToggle(track, Toggle::AllAirTargetsWithin180NM);
    addToggle(track, Toggle::AllSurfaceTargetsWithin45NM);
    addChoice(config, Choice::TransitionAltitude);
    QMenu* drop = submenu(config, "dropAircraft1", QStringLiteral("drop Aircraft"));
    // The tip belongs to the menu's action, since that is what the pointer rests on in the Config
    // menu.
    drop->menuAction()->setStatusTip(QString::fromLatin1(kDropAircraftHint));
    auto* dropGroup = new QActionGroup(drop);
    // The index i is captured by value: it names the table row and the stored choice alike.
    for (int i = 0; i < int(kDropAircraftItems.size()); ++i) {
        const DropAircraftItem& item = kDropAircraftItems[std::size_t(i)];
        m.radio(
            drop, dropGroup, item.item, QString::fromLatin1(item.caption),
            [&st, i] { return checkedDropAircraft(st.options) == i; },
            [&st, i] { clickDropAircraft(st.options, i); }, QString::fromLatin1(kDropAircraftHint));
    }
    drop->addSeparator();
    // addToggle passes no hint, so it is set on the returned action.
    QAction* hide = addToggle(drop, Toggle::HideAfter20s);
    hide->setStatusTip(QString::fromLatin1(kHideAfter20sHint));
    addChoice(config, Choice::Coordinates);
    addChoice(config, Choice::Heading);
    QMenu* range = addChoice(config, Choice::MaximumRange);
    range->addSeparator();
    addToggle(range, Toggle::ShowMinimum);
    QMenu* overlay = submenu(config, "Textoverlay2", QStringLiteral("Text overlay"));
    addToggle(overlay, Toggle::OverlayOpaque);
    addChoice(config, Choice::BackgroundSource);
    addChoice(config, Choice::Towns);

    // --- show IFF-Reply: "all", then one item per rank of the interrogator ranking.
    QMenu* reply = top("showReply1", "show IFF-Reply");
    reply->menuAction()->setStatusTip(QString::fromLatin1(kShowReplyHint));
    auto* replyGroup = new QActionGroup(reply);
    // The loop starts below rank 0, so its first turn makes "all1". The test for a negative item
    // also keeps that turn from indexing kRankedReplyItems.
    for (int item = kAllInterrogators; item < kRankedInterrogatorItems; ++item) {
        const char* objectName = item < 0 ? "all1" : kRankedReplyItems[std::size_t(item)];
        QAction* action = m.radio(
            reply, replyGroup, objectName, text(interrogatorFilterCaption(st, item)),
            [&st, item] { return interrogatorFilterChecked(st, item); },
            [&st, item] { interrogatorFilterClick(st, item); });
        // The caption given at creation is only the first one; reading it again at each refresh
        // lets it follow the ranking.
        m.captionFrom(action, [&st, item] { return text(interrogatorFilterCaption(st, item)); });
    }
}

}  // namespace aerotrace
