// The main window's menus and tool bar, each item bound to the station's data and commands.
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QUrl>
#include <memory>

#include "ui/Icons.h"
#include "ui/MainWindow.h"
#include "ui/MapMenus.h"
#include "ui/MenuBinder.h"
#include "ui/PositionMenu.h"
#include "ui/TableForm.h"
#include "ui/TileCommands.h"
#include "ui/Windows.h"

namespace aerotrace {
namespace {

// Captions, names and hints are read as Latin-1, one byte for each character, so text outside that
// set cannot be put into these literals.
QString s(const char* text) {
    return QString::fromLatin1(text);
}

// Takes the length from the string, so zero bytes within the text do not cut it short.
QString qs(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

// Builds the menu bar. An entry gets a name, a caption, a function to run on a click and, where
// needed, functions that read its mark, caption or visibility from the station or a window; so
// changes made elsewhere, as by the tool bar, show up here too. The local references stand for
// objects inside the station, so lambdas that capture them by reference stay valid after this
// method returns, as long as the station lives. Loop counters and other local values must be
// captured by value.
void MainWindow::buildMenus() {
    MenuBinder& m = *menus_;
    Station& st = station_;
    DecoderLink& link = st.decoderLink;
    KestrelCommands& kestrel = link.kestrel;
    BeastCommands& beast = link.beast;
    DecoderSettings& ds = link.settings;
    StationOptions& o = st.options;
    MapView& view = st.view;
    QMenuBar* bar = menuBar();
    // Without a parent the menu goes on the menu bar. The name is set on the menu and on its
    // action, since bindings such as `visibleWhen` work on the action while a lookup such as the
    // one for `Config1` searches for the menu.
    const auto menu = [&](QMenu* parent, const char* name, const char* caption) {
        QMenu* sub = parent ? parent->addMenu(s(caption)) : bar->addMenu(s(caption));
        sub->setObjectName(s(name));
        sub->menuAction()->setObjectName(s(name));
        m.watch(sub);
        return sub;
    };

    // --- File
    QMenu* file = menu(nullptr, "File1", "File");
    addPositionItems(*file, *this, st);
    file->addSeparator();
    m.item(file, "End1", s("End"), [this] {
        station_.decoderLink.disconnect();
        close();
    });

    // --- load Maps: the region maps below maps/. An entry is usable while its folder holds
    // map files and the region is not loaded yet; "unload all Maps" makes them usable again.
    QMenu* maps = menu(nullptr, "loadMaps1", "load Maps");
    for (std::size_t i = 0; i < st.maps.regions.size(); ++i) {
        // The bindings hold references to the elements of `regions`, so the list must not grow or
        // move once the menu stands; a region added later would get no entry either.
        const MapRegion& region = st.maps.regions[i];
        QAction* entry = m.toggle(
            maps, region.menuItem, s(region.caption), [&region] { return region.checked; },
            [&st, i] { st.mapFiles.loadRegion(i); });
        m.enabledWhen(entry, [&region] { return region.enabled; });
    }
    maps->addSeparator();
    QAction* picture =
        m.item(maps, "OSMmap1", s("Background Picture"), [&st] { generateBackgroundPicture(st); });
    // `ToolButton7` in `buildToolBar` has the same two conditions; a change here belongs there
    // too.
    m.enabledWhen(picture, [&st] {
        return st.view.texts.backgroundCommandEnabled && !st.tileBackground.busy();
    });
    // `item` and `toggle` take a shortcut before the hint, so an entry with a hint but no key
    // passes `{}` in between; `radio` takes the hint right after the click.
    m.item(
        maps, "cleanuposm1", s("cleanup osm"), [&st] { cleanupOsm(st); }, {},
        s("erase faulty OSM-data from local harddrive"));
    m.item(
        maps, "cleanupsrtm1", s("cleanup srtm"), [&st] { cleanupSrtm(st); }, {},
        s("erase faulty SRTM-data from local harddrive"));
    maps->addSeparator();
    QMenu* downloads = menu(maps, "downloadmaps1", "download maps from internet");
    m.enabledWhen(downloads->menuAction(), [&st] { return st.mapDownloads.menuEnabled; });
    for (const MapDownloadEntry& entry : kMapDownloads) {
        // `entry` can be captured by reference because it is an element of the table
        // `kMapDownloads`, not a copy made for the loop.
        m.item(downloads, entry.menuItem, s(entry.caption), [&st, &entry] {
            // The wait cursor is pushed on Qt's cursor stack for the time of the call, so each way
            // out of this lambda has to pop it again, or the whole program keeps it.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            st.mapDownloads.DownloadMaps(entry.archive, entry.folder);
            QApplication::restoreOverrideCursor();
        });
    }
    m.item(maps, "removeallMaps1", s("unload all Maps"),
           [&st] { st.mapFiles.removeallMaps1Click(); });

    // --- View, Colors, Config: the map's options.
    buildMapMenus(*this, m, st, bar);
    // `buildMapMenus` has run by now and may have made this menu. It is looked up by name so that
    // the clock items join it, and made here only if it is not there; looking before that call
    // would risk two menus of one name.
    QMenu* config = findChild<QMenu*>(QStringLiteral("Config1"));
    if (!config) config = menu(nullptr, "Config1", "Config");
    QMenu* tag = menu(config, "MLATclockTAG1", "MLAT clock (TAG)");
    // A `QActionGroup` is exclusive by default, so checking one of its items unchecks the others.
    // The menu is its parent and deletes it.
    auto* tagGroup = new QActionGroup(tag);
    m.radio(
        tag, tagGroup, "N12MHz1", s("12 MHz"), [&o] { return o.tagClockHz == 12'000'000; },
        [&kestrel] { kestrel.N12MHz1Click(); }, s("this is correct for Kestrel"));
    m.radio(
        tag, tagGroup, "N20MHz1", s("20 MHz"), [&o] { return o.tagClockHz == 20'000'000; },
        [&kestrel] { kestrel.N20MHz1Click(); });

    // --- Navigation
    QMenu* nav = menu(nullptr, "Navigation1", "Navigation");
    m.item(
        nav, "zoomin1", s("zoom in"), [&view] { view.ToolButton5Click(); },
        QKeySequence(Qt::Key_Plus));
    m.item(
        nav, "zoomout1", s("zoom out"), [&view] { view.ToolButton6Click(); },
        QKeySequence(Qt::Key_Minus));
    nav->addSeparator();
    m.item(nav, "N001", s("goto 0/0"), [&view] { view.N001Click(); });
    m.item(nav, "gotoPrague1", s("goto Prague"), [&view] { view.gotoPrague1Click(); });
    m.item(nav, "gotoReceiverlocation1", s("goto Receiver location"),
           [&view] { view.gotoReceiverlocation1Click(); });
    m.item(nav, "setReceiverLocation1", s("set Receiver Location"),
           [&view] { view.setReceiverLocation1Click(); });
    m.item(nav, "gotoTown1", s("goto Town or Airport ..."), [this] { windows_->gotoTown1Click(); });
    nav->addSeparator();
    GpsReceiver& gps = st.gps;
    m.toggle(
        nav, "use1", s("use GPS"), [&gps] { return gps.inUse(); }, [&gps] { gps.use1Click(); });
    m.item(nav, "selectCOMport1", s("select GPS-COM-port"),
           [this] { windows_->selectCOMport1Click(); });
    m.item(nav, "showData1", s("show GPS-Data"), [this] { windows_->showData1Click(); });

    // --- decoder
    QMenu* dec = menu(nullptr, "decoder1", "decoder");
    auto* kinds = new QActionGroup(dec);
    // Object name, then the caption and the choice it stands for. The digit at the end of the
    // names is not regular, `Kestrel2` but `Beast1`, so they are spelled out instead of being
    // built from the captions.
    const std::pair<const char*, std::pair<const char*, DecoderChoice>> choices[] = {
        {"Kestrel2", {"Kestrel", DecoderChoice::Kestrel}},
        {"GNS58901", {"GNS5890", DecoderChoice::GNS5890}},
        {"rxControl1", {"rxControl", DecoderChoice::RxControl}},
        {"Beast1", {"Beast", DecoderChoice::Beast}},
    };
    for (const auto& [name, item] : choices) {
        // Copied out because the lambdas outlive `choices`, which is local; a reference to `item`
        // would dangle once this method has returned.
        const DecoderChoice choice = item.second;
        m.radio(
            dec, kinds, name, s(item.first), [&ds, choice] { return ds.choice == choice; },
            [&link, choice] { link.chooseDecoder(choice); });
    }
    dec->addSeparator();
    QAction* select =
        m.item(dec, "selcetCOMport1", s("select COM-port"), [this] { windows_->showComSetup(); });
    m.enabledWhen(select, [&link] { return link.menus.portSelectEnabled; });
    QAction* connect1 = m.item(dec, "connect1", s("connect"), [&link] { link.connect(); });
    m.enabledWhen(connect1, [&link] { return link.menus.connectEnabled; });
    // No enabling condition is bound here, unlike for `connect1`, so `link.disconnect()` may be
    // called with nothing connected.
    m.item(dec, "disconnect1", s("disconnect"), [&link] { link.disconnect(); });
    m.toggle(
        dec, "ConnectatStart1", s("connect at Start"), [&ds] { return ds.connectAtStart; },
        [&link] { link.ConnectatStart1Click(); });

    // --- Kestrel: shown while a Kestrel or GNS5890 is connected.
    QMenu* k = menu(nullptr, "Kestrel1", "Kestrel");
    // An entry of the menu bar is in sight without a menu being opened, so it cannot wait for an
    // opening to be brought up to date. The bindings on the bar's own entries pass `true`; those
    // inside the menus leave it out.
    m.visibleWhen(
        k->menuAction(), [&link] { return link.menus.kestrelMenu; }, true);
    // The menu serves two kinds of decoder, so its caption is taken from the link and replaces the
    // `Kestrel` given above.
    m.captionFrom(
        k->menuAction(), [&link] { return qs(link.menus.kestrelMenuCaption); }, true);
    QMenu* offset = menu(k, "Urefoffset1", "Uref-offset");
    auto* offsets = new QActionGroup(offset);
    // Steps of 10 mV from 40 to 200, then one of 50: at 190 the step is still 10 and gives 200, at
    // 200 it is 50 and gives 250, and 300 ends the loop. That makes 18 entries, `N40mV1` to
    // `N250mV1`.
    for (int mV = 40; mV <= 250; mV += (mV < 200 ? 10 : 50)) {
        const std::string name = "N" + std::to_string(mV) + "mV1";
        m.radio(
            offset, offsets, name.c_str(), QStringLiteral("%1 mV").arg(mV),
            [&ds, mV] { return ds.offsetItem == mV; },
            [&kestrel, mV] { kestrel.offsetItemClick(mV); });
    }
    // Off is a further value of `ds.offsetItem`, in the same group as the voltages, so marking it
    // unmarks them and the other way round.
    m.radio(
        offset, offsets, "off1", s("off"), [&ds] { return ds.offsetItem == kOffsetOff; },
        [&kestrel] { kestrel.off1Click(); });
    offset->addSeparator();
    // Not in the `offsets` group, so its mark can stand beside that of a voltage.
    QAction* near = m.toggle(
        offset, "closetargets1", s("near targets"), [&ds] { return ds.nearTargets; },
        [&kestrel] { kestrel.closetargets1Click(); });
    m.visibleWhen(near, [&link] { return link.menus.nearTargets; });
    QAction* automatic = m.toggle(
        offset, "automatic1", s("automatic"), [&o] { return o.autoRegulation; },
        [&kestrel] { kestrel.automatic1Click(); });
    m.visibleWhen(automatic, [&link] { return link.menus.automaticOffset; });

    QMenu* speed = menu(k, "RS232speed1", "RS232-speed");
    m.visibleWhen(speed->menuAction(), [&link] { return link.menus.rs232Menus; });
    auto* speeds = new QActionGroup(speed);
    // The position in this table is the value compared with `lineSpeedItem` and handed to
    // `DecoderSetRS232Speed`: 115 kbit is 0, 1 Mbit is 1, 19.2 kbit is 2. The order is not that of
    // the speeds, and sorting it would change what a click sets. The loop's limit of 3 has to
    // follow the table's length.
    const std::pair<const char*, const char*> speedItems[] = {
        {"N115kbit1", "115 kbit"}, {"N1Mbit1", "1 Mbit"}, {"N19kbit1", "19.2kbit"}};
    for (int i = 0; i < 3; ++i)
        m.radio(
            speed, speeds, speedItems[i].first, s(speedItems[i].second),
            [&ds, i] { return ds.lineSpeedItem == i; },
            [&kestrel, i] { kestrel.DecoderSetRS232Speed(i); });
    QMenu* polarity = menu(k, "RS232polarity1", "RS232-polarity");
    m.visibleWhen(polarity->menuAction(), [&link] { return link.menus.rs232Menus; });
    auto* polarities = new QActionGroup(polarity);
    // As with the speeds, the position is the stored value: 0 is with driver, 1 without.
    const std::pair<const char*, const char*> polarityItems[] = {
        {"withdriver1", "with driver"}, {"withoutdriver1", "without driver"}};
    for (int i = 0; i < 2; ++i)
        m.radio(
            polarity, polarities, polarityItems[i].first, s(polarityItems[i].second),
            [&ds, i] { return ds.linePolarityItem == i; },
            [&kestrel, i] { kestrel.DecoderSetRS232Pol(i); });

    QMenu* i2c = menu(k, "I2C1", "I2C");
    m.visibleWhen(i2c->menuAction(), [&link] { return link.menus.i2cMenu; });
    auto* i2cGroup = new QActionGroup(i2c);
    m.radio(
        i2c, i2cGroup, "donotuse1", s("do not use I2C"),
        [&ds] { return ds.i2c == I2cChoice::DoNotUse; }, [&kestrel] { kestrel.donotuse1Click(); });
    m.radio(
        i2c, i2cGroup, "C2308C8E001", s("C2-30-8C-8E-00"),
        [&ds] { return ds.i2c == I2cChoice::BuiltIn; }, [&kestrel] { kestrel.C2308C8E001Click(); },
        s("for BSJE3-159A"));
    m.radio(
        i2c, i2cGroup, "other1", s("individual code"),
        [&ds] { return ds.i2c == I2cChoice::Individual; }, [&kestrel] { kestrel.other1Click(); });
    i2c->addSeparator();
    m.item(i2c, "setupindovidualcode1", s("setup individual code"),
           [this] { windows_->showI2cCode(); });

    k->addSeparator();
    QAction* timeTag = m.toggle(
        k, "usetimetag1", s("enable MLAT"), [&ds] { return ds.timeTagOn; },
        [&kestrel] { kestrel.usetimetag1Click(); });
    // The text given at creation is only a start; the link's caption takes its place when the
    // binding is read.
    m.captionFrom(timeTag, [&link] { return qs(link.menus.timeTagCaption); });
    QAction* heart = m.toggle(
        k, "enableheartbeat1", s("enable heart beat"), [&ds] { return ds.heartbeatOn; },
        [&kestrel] { kestrel.enableheartbeat1Click(); });
    m.captionFrom(heart, [&link] { return qs(link.menus.heartbeatCaption); });
    m.visibleWhen(heart, [&link] { return link.menus.enableHeartbeat; });
    QAction* binary = m.toggle(
        k, "binarydataformat1", s("binary data format"), [&o] { return o.kestrelBinary; },
        [&kestrel] { kestrel.binarydataformat1Click(); });
    m.visibleWhen(binary, [&link] { return link.menus.binaryDataFormat; });
    // The mark is kept by the window, not by the station. `decoderstatus1Click` flips it, and
    // `ToolButton24` calls the same method, so the entry, the button and the window agree.
    QAction* status = m.toggle(
        k, "decoderstatus1", s("decoder status"),
        [this] { return windows_->heartBeatForm().decoderStatusChecked(); },
        [this] { windows_->heartBeatForm().decoderstatus1Click(); });
    m.visibleWhen(status, [&link] { return link.menus.decoderStatus; });
    k->addSeparator();
    m.item(k, "TestPWM51", s("test PWM 5%"), [&kestrel] { kestrel.TestPWM51Click(); });
    m.item(k, "TestPWM501", s("test PWM 50%"), [&kestrel] { kestrel.TestPWM501Click(); });
    k->addSeparator();
    m.item(k, "Reset1", s("reset decoder"), [&kestrel] { kestrel.decoderReset(); });
    QAction* boot = m.item(k, "activateBootloader1", s("activate Bootloader"),
                           [&kestrel] { kestrel.activateBootloader1Click(); });
    m.visibleWhen(boot, [&link] { return link.menus.activateBootloader; });

    // --- Beast: shown while a Beast is selected and connected.
    QMenu* b = menu(nullptr, "Beast2", "Beast");
    m.visibleWhen(
        b->menuAction(), [&link] { return link.menus.beastMenu; }, true);
    m.toggle(
        b, "binaryformat1", s("binary data format"), [&o] { return o.beastBinaryFormat; },
        [&beast] { beast.binaryformat1Click(); }, {},
        s("use binary data format  (better performance)"));
    m.toggle(
        b, "onlyDF11171", s("only DF11/17"), [&ds] { return ds.beastOnlyDf11And17; },
        [&beast] { beast.onlyDF11171Click(); }, {}, s("only DF11 and DF17 is received"));
    // Reads `beastTimeTag`, not the `timeTagOn` of the Kestrel menu's entry with the same first
    // caption; the two decoders have separate settings.
    QAction* btag = m.toggle(
        b, "enabletimetag1", s("enable MLAT"), [&ds] { return ds.beastTimeTag; },
        [&beast] { beast.enabletimetag1Click(); }, {}, s("activate the time tag at the Beast"));
    m.captionFrom(btag, [&link] { return qs(link.menus.beastTimeTagCaption); });
    m.toggle(
        b, "noCRCcheck1", s("no CRC check"), [&ds] { return ds.beastNoCrcCheck; },
        [&beast] { beast.noCRCcheck1Click(); }, {}, s("disable the CRC-checks of the Beast"));
    m.toggle(
        b, "suppressDF0451", s("suppress DF0/4/5"), [&ds] { return ds.beastSuppressDf045; },
        [&beast] { beast.suppressDF0451Click(); }, {},
        s("suppress DF0, DF4 and DF5 for better performance"));

    // --- Network
    QMenu* net = menu(nullptr, "Network1", "Network");
    // One method both starts and stops, and the mark is `active()` itself, so the entry follows
    // the server whether it was switched here or by the tool bar.
    m.toggle(
        net, "Serveractive1", s("Server (decoded data) active"),
        [&st] { return st.decodedServer.active(); }, [&st] { st.decodedServer.ServerStartStop(); });
    m.toggle(
        net, "RAWServeractive1", s("RAW-data Server active"),
        [&st] { return st.rawServer.active(); }, [&st] { st.rawServer.RAWServerStartStop(); });
    m.toggle(
        net, "RAWClientactive1", s("RAW-data Client active"),
        [&st] { return st.rawClient.active(); }, [&st] { st.rawClient.RawClientStartStop(); });
    net->addSeparator();
    m.item(net, "Networksetting1", s("Network setup"),
           [this] { windows_->Networksetting1Click(); });

    // --- other
    QMenu* other = menu(nullptr, "other1", "other");
    QMenu* big = menu(other, "BigTable1", "Big Table");
    m.item(
        big, "activate1", s("activate"), [this] { bigTable_->activate(); },
        QKeySequence(Qt::Key_F1));
    // There is no command method for this one: the lambda flips the very flag that its reader
    // returns.
    m.toggle(
        big, "lockedtomainwindow1", s("locked to main window"),
        [&st] { return st.initFile.kept.tableLocked; },
        [&st] { st.initFile.kept.tableLocked = !st.initFile.kept.tableLocked; });
    m.item(other, "frameratehistory1", s("Famerate history"),
           [this] { windows_->frameratehistory1Click(); });
    m.item(other, "Log1", s("Log"), [this] { windows_->Log1Click(); });
    other->addSeparator();
    m.toggle(
        other, "Watchlist1", s("Watchlist"),
        [this] { return windows_->watchListForm().watchlistChecked(); },
        [this] { windows_->watchListForm().Watchlist1Click(); }, QKeySequence(Qt::CTRL | Qt::Key_W),
        s("open the Watchlist"));
    // The mark here is the option `filterEnabled`, not whether the filter window is open.
    m.toggle(
        other, "filter1", s("Filter"), [&o] { return o.filterEnabled; },
        [this] { windows_->filterForm().filter1Click(); });
    m.toggle(
        other, "manageunknownaircraft1", s("manage unknown aircraft"),
        [this] { return windows_->aaManager().managerChecked(); },
        [this] { windows_->aaManager().manageunknownaircraft1Click(); }, {},
        s("open the Aircraft-Manager"));

    // --- Internet, about
    QMenu* web = menu(nullptr, "Internet1", "Internet Webpages");
    // The hint is set on the menu's action, since the menu bar reports the action under the mouse
    // to the status bar.
    web->menuAction()->setStatusTip(s("some webpages to look at"));
    // The address is read from the station at the click, not when the menu is built, and goes to
    // the program the desktop has set for it.
    m.item(
        web, "myHomepage1", s("my Homepage"),
        [&st] { QDesktopServices::openUrl(QUrl(QString::fromStdString(st.web.homePage))); }, {},
        s("goto my homepage"));
    m.item(web, "registry1", s("aircraft registry"),
           [&st] { QDesktopServices::openUrl(QUrl(QString::fromStdString(st.web.registry))); });
    // A plain action on the bar, which runs on a click instead of dropping a menu. It has no state
    // to bind, so it is connected by hand.
    QAction* about = bar->addAction(s("about"));
    about->setObjectName(s("about1"));
    connect(about, &QAction::triggered, this, [this] { windows_->about1Click(); });
}

// Switches the binder to periodic bindings for its own length and back at the end, so bindings
// made later are not affected. Where a button's picture or hint changes, `enabledWhen` carries the
// change: its condition sets them as a side effect and returns true, so the button stays usable.
void MainWindow::buildToolBar() {
    // The tool bar follows the station all the time, not only when a menu opens.
    menus_->setPeriodicBindings(true);
    MenuBinder& m = *menus_;
    Station& st = station_;
    MapView& view = st.view;
    QToolBar* tools = addToolBar(s("tools"));
    tools->setObjectName(s("ToolBar1"));
    tools->setMovable(false);
    // The same side as `kSize` in ui/Icons.cpp, so the pictures are shown unscaled.
    tools->setIconSize(QSize(24, 24));
    const auto button = [&](const char* name, IconKind kind, const char* hint,
                            std::function<void()> click) {
        QAction* a = tools->addAction(icon(kind), QString());
        a->setObjectName(s(name));
        a->setToolTip(s(hint));
        a->setStatusTip(s(hint));
        // Refreshing right after the command shows its effect on the bound buttons at once, not
        // only at the next periodic run. `click` is moved into the connection because the
        // parameter ends with this call.
        connect(a, &QAction::triggered, this, [this, click = std::move(click)] {
            click();
            menus_->refresh();
        });
        return a;
    };
    const auto server = [&](QAction* a, std::function<bool()> running, const char* startHint,
                            const char* stopHint) {
        // Held by a shared pointer so that copies of the lambda share the last state, and so that
        // the lambda can change it without being mutable. -1 equals neither 0 nor 1, so the first
        // run sets a picture.
        auto shown = std::make_shared<int>(-1);  // the picture is drawn only when it changes
        m.enabledWhen(a, [a, running, startHint, stopHint, shown] {
            const bool on = running();
            if (*shown != int(on))
                a->setIcon(icon(on ? IconKind::ServerRunning : IconKind::ServerStopped));
            *shown = int(on);
            // The hint names what the next click does, so a running server gets the stop text.
            a->setToolTip(s(on ? stopHint : startHint));
            a->setStatusTip(a->toolTip());
            return true;
        });
    };

    button("ToolButton16", IconKind::SelectPort, "select COM-port",
           [this] { windows_->showComSetup(); });
    m.enabledWhen(action(s("ToolButton16")),
                  [&st] { return st.decoderLink.menus.portSelectEnabled; });
    button("ToolButton17", IconKind::Connect, "connect", [&st] { st.decoderLink.connect(); });
    QAction* heart =
        button("ToolButton24", IconKind::DecoderStatus, "show Decoder status (hear beat)",
               [this] { windows_->heartBeatForm().decoderstatus1Click(); });
    m.visibleWhen(heart, [&st] { return st.decoderLink.menus.decoderStatus; });
    tools->addSeparator();
    server(
        button("ToolButton10", IconKind::ServerStopped, "start SERVER (decoded data)",
               [&st] { st.decodedServer.ServerStartStop(); }),
        [&st] { return st.decodedServer.active(); }, "start SERVER (decoded data)",
        "stop SERVER (decoded data)");
    server(
        button("ToolButton19", IconKind::ServerStopped, "start RAW-data SERVER",
               [&st] { st.rawServer.RAWServerStartStop(); }),
        [&st] { return st.rawServer.active(); }, "start RAW-data SERVER", "stop RAW-data SERVER");
    QAction* client = button("ToolButton13", IconKind::ClientStopped, "start RAW-data CLIENT",
                             [&st] { st.rawClient.RawClientStartStop(); });
    auto clientImage = std::make_shared<int>(-1);
    // The number 20 gives the running picture, 67 the reconnecting one and any other the stopped
    // one. The hint goes by `active()`, not by the number, so picture and hint are decided apart.
    m.enabledWhen(client, [client, &st, clientImage] {
        const int image = st.rawClient.toolButtonImage();
        if (image != *clientImage)
            client->setIcon(icon(image == 20   ? IconKind::ClientRunning
                                 : image == 67 ? IconKind::ClientReconnecting
                                               : IconKind::ClientStopped));
        *clientImage = image;
        client->setToolTip(st.rawClient.active() ? s("stop RAW-data CLIENT")
                                                 : s("start RAW-data CLIENT"));
        client->setStatusTip(client->toolTip());
        return true;
    });
    tools->addSeparator();
    button("ToolButton5", IconKind::ZoomIn, "zoom in", [&view] { view.ToolButton5Click(); });
    button("ToolButton6", IconKind::ZoomOut, "zoom out", [&view] { view.ToolButton6Click(); });
    button("ToolButton1", IconKind::ArrowDown, "move world down",
           [&view] { view.ToolButton1Click(); });
    button("ToolButton2", IconKind::ArrowUp, "move world up", [&view] { view.ToolButton2Click(); });
    button("ToolButton3", IconKind::ArrowLeft, "move world to the left",
           [&view] { view.ToolButton3Click(); });
    button("ToolButton4", IconKind::ArrowRight, "move world to the right",
           [&view] { view.ToolButton4Click(); });
    button("ToolButton25", IconKind::SetReceiver, "set Receiver Location",
           [&view] { view.setReceiverLocation1Click(); });
    button("ToolButton26", IconKind::GotoReceiver, "goto Receiver location",
           [&view] { view.gotoReceiverlocation1Click(); });
    QAction* picture =
        button("ToolButton7", IconKind::BackgroundPicture, "generate background picture",
               [&st] { generateBackgroundPicture(st); });
    // Greyed while the picture is made, as when the zoom scale is too small for tiles.
    m.enabledWhen(picture, [&view, &st] {
        return view.texts.backgroundCommandEnabled && !st.tileBackground.busy();
    });
    // `FormResize` runs after the map has handled the switch, so the window is laid out for the
    // new state.
    button("ToolButton12", IconKind::Maximize, "maximize/normalize graphic display", [this, &view] {
        view.Image1DblClick();
        FormResize();
    });
    tools->addSeparator();
    button("ToolButton21", IconKind::BigTable, "big table", [this] { bigTable_->activate(); });
    button("ToolButtonWatchlist", IconKind::Watchlist, "show Watchlist",
           [this] { windows_->watchListForm().Watchlist1Click(); });
    button("AircraftManagerButton", IconKind::AircraftManager, "Aircraft Manager",
           [this] { windows_->aaManager().manageunknownaircraft1Click(); });
    button("ToolButton11", IconKind::FrameRate, "show frame-rate-diagram",
           [this] { windows_->frameratehistory1Click(); });
    QAction* timeline = button("ToolButton18", IconKind::IffTimeline, "IFF-Timeline",
                               [this] { windows_->iffForm().ToolButton18Click(); });
    // The switch is read again at each refresh, so the button can come and go while the program
    // runs.
    m.visibleWhen(timeline, [&st] { return st.options.developerSwitch; });
    QAction* decoded =
        button("ToolButton27", IconKind::DecodedList, "hide decoded data", [this, &st] {
            st.options.decodedListVisible = !st.options.decodedListVisible;
            FormResize();
        });
    // Only the hint depends on the state here. Returning true keeps the button usable while the
    // list is hidden; otherwise it could not bring the list back.
    m.enabledWhen(decoded, [decoded, &st] {
        decoded->setToolTip(st.options.decodedListVisible ? s("hide decoded data")
                                                          : s("show decoded data"));
        decoded->setStatusTip(decoded->toolTip());
        return true;
    });
    menus_->setPeriodicBindings(false);
}

}  // namespace aerotrace
