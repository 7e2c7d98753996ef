/*
 * Copies the used slots into rows, sorts indices to those rows and makes cell texts from the
 * copies on request. A refresh runs beginRefresh(), add() for each slot from the highest down,
 * then endRefresh(), which calls order() and tells the view what changed. Sorting turns each value
 * into a 64-bit key for a radix sort, with a second pass for texts longer than eight bytes. Both
 * grids read the sort column and direction from the station's selection and write tableRow back to
 * its planes.
 */
#include "ui/AircraftTableModel.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "map/CoordinateText.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

// An entry's position is its column number, which sortColumn also uses, so moving an entry changes
// what a stored sort column means. Cell and key may differ: Regist. sorts by country, and T-out
// sorts by lastSeen, so its descending order puts the shortest silence on top.
constexpr GridColumn kListColumns[] = {
    {"Nr.", 40, CellKind::Slot, SortKey::Slot},
    {"ICAO24", 50, CellKind::Address, SortKey::Address},
    {"Regist.", 68, CellKind::Registration, SortKey::Country},
    {"Ident", 63, CellKind::Ident, SortKey::Ident},
    {"Alt", 50, CellKind::Altitude, SortKey::Altitude},
    {"Lat", 50, CellKind::LatitudeFixed, SortKey::Latitude},
    {"Long", 50, CellKind::LongitudeFixed, SortKey::Longitude},
    {"Speed", 40, CellKind::Speed, SortKey::Speed},
    {"Head.", 40, CellKind::Heading, SortKey::Heading},
    {"Climb", 45, CellKind::VerticalRate, SortKey::VerticalRate},
    {"Type", 50, CellKind::Type, SortKey::Type},
    {"T-out", 40, CellKind::Silence, SortKey::LastSeen},
};

// The big table's grid keeps the toolkit's default column width where none is given.
constexpr int kBigDefault = 64;
constexpr GridColumn kBigColumns[] = {
    {"Nr.", 40, CellKind::Slot, SortKey::Slot},
    {"ICAO24", kBigDefault, CellKind::Address, SortKey::Address},
    {"Regist.", 70, CellKind::Registration, SortKey::Country},
    {"Ident", 65, CellKind::Ident, SortKey::Ident},
    {"Nation", 65, CellKind::Country, SortKey::Country},
    {"Alt", 50, CellKind::Altitude, SortKey::Altitude},
    {"Lat", kBigDefault, CellKind::LatitudeText, SortKey::Latitude},
    {"Long", kBigDefault, CellKind::LongitudeText, SortKey::Longitude},
    {"Speed", 40, CellKind::Speed, SortKey::Speed},
    {"Head.", 40, CellKind::Heading, SortKey::Heading},
    {"Climb", 50, CellKind::VerticalRate, SortKey::VerticalRate},
    {"Type", kBigDefault, CellKind::Type, SortKey::Type},
    {"Sub-Type", 90, CellKind::SubType, SortKey::SubType},
    {"T-out", 40, CellKind::Silence, SortKey::LastSeen},
    {"Squawk", kBigDefault, CellKind::Squawk, SortKey::Squawk},
    {"Dist [km]", kBigDefault, CellKind::Distance, SortKey::Distance},
    {"Direction", kBigDefault, CellKind::Direction, SortKey::None},
    {"detected at", kBigDefault, CellKind::DetectedAt, SortKey::None},
    {"Interrogator", kBigDefault, CellKind::Interrogator, SortKey::None},
    {"CPR-Quality", kBigDefault, CellKind::CprQuality, SortKey::None},
};

bool isTextKey(SortKey key) {
    return key == SortKey::Country || key == SortKey::Ident || key == SortKey::Type ||
           key == SortKey::SubType;
}

// Text keys and None fall to the default; order() sends neither here.
double numberKey(const AircraftRow& r, SortKey key) {
    switch (key) {
        case SortKey::Slot:
            return r.slot;
        case SortKey::Address:
            return r.address;
        case SortKey::Altitude:
            return r.altitude;
        case SortKey::Latitude:
            return r.latitude;
        case SortKey::Longitude:
            return r.longitude;
        case SortKey::Speed:
            return r.speed;
        case SortKey::Heading:
            return r.heading;
        case SortKey::VerticalRate:
            return r.verticalRate;
        case SortKey::LastSeen:
            return r.lastSeen;
        case SortKey::Squawk:
            return r.squawk;
        case SortKey::Distance:
            return r.distance;
        default:
            return 0;
    }
}

// The result is a view, not a copy: it points into the row or at the country text and holds only
// while the row is left alone.
std::string_view textKey(const AircraftRow& r, SortKey key) {
    switch (key) {
        case SortKey::Country:
            return r.country;
        case SortKey::Ident:
            return r.ident.view();
        case SortKey::Type:
            // Rows are reused and add() leaves the old type in place for an unknown address, so
            // known has to be checked before reading it.
            return r.known ? r.type.view() : std::string_view{};
        case SortKey::SubType:
            return r.known ? r.subType.view() : std::string_view{};
        default:
            return {};
    }
}

// The bits of a double as an unsigned number that orders like the double; a value that is
// no number orders below every other, and 0 and -0 are one value.
uint64_t orderedBits(double v) {
    if (std::isnan(v)) v = -HUGE_VAL;
    // This turns -0 into 0; otherwise their sign bits would give them different keys and break the
    // tie.
    if (v == 0) v = 0;
    const auto bits = std::bit_cast<uint64_t>(v);
    // Positive values get the top bit set and negative ones are inverted whole, since their raw
    // bits grow as the value falls. So -1, 0 and 1 become 0x400F..., 0x8000... and 0xBFF0..., in
    // rising order.
    return (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
}

// The first eight bytes of a text, the first one highest: orders as the texts compare
// byte by byte, as far as those bytes go.
uint64_t textPrefix(std::string_view t) {
    // "AB" gives 0x4142000000000000: short texts are filled with zero bytes and so come before
    // longer ones with the same start. The unsigned cast keeps bytes above 0x7F from spreading
    // their sign over the key.
    uint64_t k = 0;
    for (std::size_t i = 0; i < 8; ++i)
        k = (k << 8) | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0u);
    return k;
}

// Stable sort by key, a byte at a time from the lowest; bytes that all rows share are skipped.
template <class Keyed>
void radixSort(std::vector<Keyed>& keys, std::vector<Keyed>& spare, int n) {
    for (int shift = 0; shift < 64; shift += 8) {
        // Counts are stored one place up, so that after the running sum count[b] is the first
        // output place for byte b. Bytes 3, 1, 3 give count[1] = 0 and count[3] = 1.
        std::size_t count[257] = {};
        for (int i = 0; i < n; ++i) ++count[((keys[std::size_t(i)].key >> shift) & 0xFF) + 1];
        // If the first row's byte occurs n times, all rows share it and the pass would move
        // nothing. Reading keys[0] needs at least one row; order() calls this with two or more.
        if (count[((keys[0].key >> shift) & 0xFF) + 1] == std::size_t(n)) continue;
        for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
        for (int i = 0; i < n; ++i) {
            const Keyed& k = keys[std::size_t(i)];
            // Going through the rows in order and raising the place after each write keeps equal
            // bytes in their earlier order, on which the later passes rely.
            spare[count[(k.key >> shift) & 0xFF]++] = k;
        }
        // Swapping after each pass that ran leaves the result in keys, however many passes were
        // skipped. Both vectors must therefore have room for n entries.
        keys.swap(spare);
    }
}

QString latin1(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

long rounded(double v) {
    return std::lrint(v);  // to nearest, halves to even (the default rounding mode)
}

}  // namespace

std::span<const GridColumn> gridColumns(GridKind grid) {
    // The spans refer to static arrays, so a model can keep its span for its whole life.
    if (grid == GridKind::List) return kListColumns;
    return kBigColumns;
}

AircraftTableModel::AircraftTableModel(Station& station, GridKind grid, QObject* parent)
    : QAbstractTableModel(parent), station_(station), grid_(grid), columns_(gridColumns(grid)) {
    // The buffers get their full size once, from the capacity of the plane table; a refresh then
    // writes by index and tracks its length in filled_ and shownCount_, not in size().
    const auto capacity = std::size_t(station.planes.capacity());
    rows_.resize(capacity);
    shown_.resize(capacity);
    keys_.resize(capacity);
    spare_.resize(capacity);
    texts_.resize(capacity);
}

// The old shownCount_ and shown_ stay in force until endRefresh(), while add() already overwrites
// the rows they point to, so the view should not read cells in between.
void AircraftTableModel::beginRefresh() {
    filled_ = 0;
}

void AircraftTableModel::add(int slot) {
    // Once every row is filled, further slots are dropped without notice.
    if (filled_ >= int(rows_.size())) return;
    const PlaneRecord& p = station_.planes[slot];
    AircraftRow& r = rows_[std::size_t(filled_++)];
    r.slot = slot;
    r.address = p.address;
    r.airborne = p.airborne;
    r.stale = p.stale;
    r.known = p.airframe.found;
    r.altitude = p.altitude;
    r.verticalRate = p.verticalRate;
    // Times are in days: a gap of 0.0005 days is 43.2 seconds and is stored as 43. The value is
    // fixed here and does not grow until the next refresh.
    r.silence = int32_t(rounded((station_.clock.now() - p.lastSeen) * kSecondsPerDay));
    r.interrogator = p.interrogator;
    r.positionQuality = p.positionQuality;
    r.squawk = p.squawk;
    r.latitude = p.latitude;
    r.longitude = p.longitude;
    r.speed = p.speed;
    r.heading = p.heading;
    r.distance = p.distance;
    r.bearing = p.bearing;
    r.lastSeen = p.lastSeen;
    r.firstSeen = p.firstSeen;
    // The row holds only a view of the country text, so the storage behind it has to outlive the
    // row.
    r.country = station_.airframes.countryText(p.address);
    r.ident = p.ident;
    r.squawkText = p.squawkText;
    if (r.known) {
        r.registration = p.airframe.registration;
        r.type = p.airframe.type;
        r.subType = p.airframe.subType;
    }
}

void AircraftTableModel::endRefresh() {
    // Must be read before order(), which overwrites shownCount_. Going from 12 to 15 rows reports
    // rows 12 to 14 as inserted; going from 15 to 12 reports the same rows as removed.
    const int before = shownCount_;
    order();
    if (shownCount_ > before) {
        beginInsertRows({}, before, shownCount_ - 1);
        endInsertRows();
    } else if (shownCount_ < before) {
        beginRemoveRows({}, shownCount_, before - 1);
        endRemoveRows();
    }
    // Rows keep their place (and the view its selection); their contents are new.
    if (shownCount_ > 0) emit dataChanged(index(0, 0), index(shownCount_ - 1, columnCount() - 1));
}

void AircraftTableModel::refreshAll() {
    beginRefresh();
    const PlaneTable& planes = station_.planes;
    // The downward walk matters: order() takes refresh order as descending slot order and does not
    // sort for the Slot key.
    for (int slot = planes.maxSlot(); slot >= 0; --slot)
        if (planes[slot].used) add(slot);
    endRefresh();
}

void AircraftTableModel::sortLongTexts(int n) {
    // Texts that share their first eight bytes are in refresh order; those that differ
    // beyond them are put in order here (runs of one text, the usual case, are left alone).
    const auto byText = [this](const Keyed& a, const Keyed& b) {
        // The operands are swapped to sort descending, matching the inverted keys. "Dominica" and
        // "Dominican Republic" share their first eight bytes, and this puts the longer one first.
        return texts_[std::size_t(b.row)] < texts_[std::size_t(a.row)];
    };
    for (int begin = 0; begin < n;) {
        // Equal keys lie side by side after the radix sort, so each run from begin to end can be
        // sorted without touching its neighbours.
        int end = begin + 1;
        while (end < n && keys_[std::size_t(end)].key == keys_[std::size_t(begin)].key) ++end;
        const std::string_view first = texts_[std::size_t(keys_[std::size_t(begin)].row)];
        bool alike = true;
        for (int i = begin + 1; i < end && alike; ++i)
            alike = texts_[std::size_t(keys_[std::size_t(i)].row)] == first;
        if (!alike) std::stable_sort(keys_.begin() + begin, keys_.begin() + end, byText);
        begin = end;
    }
}

void AircraftTableModel::refreshFrom(const AircraftTableModel& list) {
    const PlaneTable& planes = station_.planes;
    filled_ = 0;
    // Reads the list's rows_ directly and not through shown_, so the rows arrive highest slot
    // first whatever the sort direction. Both models must belong to the same station, as the slot
    // numbers are looked up in this one's planes.
    for (int i = 0; i < list.filled_; ++i) {
        const AircraftRow& row = list.rows_[std::size_t(i)];
        const PlaneRecord& p = planes[row.slot];
        // The address test also skips a slot that now holds another aircraft, whose record would
        // not match the copied values.
        if (!p.used || p.address != row.address) continue;  // dropped by the ageing
        AircraftRow& r = rows_[std::size_t(filled_++)];
        r = row;
        r.stale = p.stale;
    }
    endRefresh();
}

// Sorts indices and leaves rows_ in place. With altitudes 3000, 5000 and 3000 in slots 9, 4 and 2,
// descending order shows slots 4, 9, 2 and ascending order shows 2, 9, 4.
void AircraftTableModel::order() {
    const int n = filled_;
    const SelectionState& sel = station_.selection;
    // The shared column number is looked up in this grid's own columns: 4 is Alt in the list but
    // Nation in the big table. A number outside the columns, such as 15 in the list, gives None
    // and keeps refresh order.
    const SortKey key = sel.sortColumn >= 0 && sel.sortColumn < int(columns_.size())
                            ? columns_[std::size_t(sel.sortColumn)].key
                            : SortKey::None;
    // The vector has room for every slot, so the end is taken from n and not from end().
    auto first = shown_.begin(), last = shown_.begin() + n;
    for (int i = 0; i < n; ++i) shown_[std::size_t(i)] = i;
    // Descending key, equal keys in refresh order (highest slot first), as the grid's
    // exchange sort left them; the rows come highest slot first, so ordered by slot already.
    if (n > 1 && key != SortKey::None && key != SortKey::Slot) {
        const bool text = isTextKey(key);
        for (int i = 0; i < n; ++i) {
            const AircraftRow& r = rows_[std::size_t(i)];
            uint64_t k;
            if (text) {
                texts_[std::size_t(i)] = textKey(r, key);
                k = textPrefix(texts_[std::size_t(i)]);
            } else {
                k = orderedBits(numberKey(r, key));
            }
            // Inverting the key, rather than reversing a rising result, keeps equal keys in
            // refresh order.
            keys_[std::size_t(i)] = {~k, i};  // ascending in ~key is descending in key
        }
        radixSort(keys_, spare_, n);
        if (text) sortLongTexts(n);
        for (int i = 0; i < n; ++i) shown_[std::size_t(i)] = keys_[std::size_t(i)].row;
    }
    // Ascending turns the whole order round, so equal keys then show the lower slot first.
    if (sel.sortAscending) std::reverse(first, last);
    // tableRow counts the header as row 0, so the top aircraft gets 1. Both grids write it, so the
    // grid refreshed last decides its value.
    for (int row = 0; row < n; ++row)
        station_.planes[rows_[std::size_t(shown_[std::size_t(row)])].slot].tableRow = row + 1;
    shownCount_ = n;
}

// A row leads through shown_ to an index in rows_ and from there to the slot; the two indices
// agree only while refresh order is shown.
int AircraftTableModel::slotAt(int row) const {
    if (row < 0 || row >= shownCount_) return -1;
    return rows_[std::size_t(shown_[std::size_t(row)])].slot;
}

QString AircraftTableModel::cellText(int row, int column) const {
    if (row < 0 || row >= shownCount_ || column < 0 || column >= int(columns_.size())) return {};
    const AircraftRow& r = rows_[std::size_t(shown_[std::size_t(row)])];
    const MapView& view = station_.view;
    const bool range180 = view.options.HeadingRange;
    switch (columns_[std::size_t(column)].cell) {
        case CellKind::Slot:
            return QString::number(r.slot);
        case CellKind::Address:
            // Padded to six hex digits: 0x3C6 becomes "0003C6".
            return QStringLiteral("%1").arg(r.address, 6, 16, QLatin1Char('0')).toUpper();
        case CellKind::Registration:
            // Without a database entry the country stands in for the registration.
            return latin1(r.known ? r.registration.view() : r.country);
        case CellKind::Ident:
            return latin1(r.ident.view());
        case CellKind::Country:
            return latin1(r.country);
        case CellKind::Altitude:
            // Tested before the zero check, so an aircraft on the ground shows "ground" whatever
            // its altitude. In the air an altitude of 0 leaves the cell blank.
            if (!r.airborne) return QStringLiteral("ground");
            return r.altitude != 0 ? QString::number(r.altitude) : QString();
        case CellKind::LatitudeFixed:
            return r.latitude != 0 ? latin1(formatFixed(r.latitude, 15, 2)) : QString();
        case CellKind::LongitudeFixed:
            return r.longitude != 0 ? latin1(formatFixed(r.longitude, 15, 2)) : QString();
        case CellKind::LatitudeText:
            return r.latitude != 0 ? latin1(view.koordtostr_Grad(r.latitude)) : QString();
        case CellKind::LongitudeText:
            return r.longitude != 0 ? latin1(view.koordtostr_Grad(r.longitude)) : QString();
        case CellKind::Speed:
            return r.speed != 0 ? QString::number(rounded(r.speed)) : QString();
        case CellKind::Heading:
            // Zero is a real heading, so a marker value and not 0 leaves this cell blank.
            return r.heading != kUnknownHeading ? latin1(rad2instr(r.heading, range180))
                                                : QString();
        case CellKind::VerticalRate:
            return r.verticalRate != 0 ? QString::number(r.verticalRate) : QString();
        case CellKind::Type:
            return r.known ? latin1(r.type.view()) : QString();
        case CellKind::SubType:
            return r.known ? latin1(r.subType.view()) : QString();
        case CellKind::Silence:
            return QString::number(r.silence) + (r.stale ? QStringLiteral(" M") : QString());
        case CellKind::Squawk:
            return r.squawk != 0 ? latin1(r.squawkText.view()) : QString();
        case CellKind::Distance:
            return r.distance != kNoDistance ? QString::number(rounded(r.distance)) : QString();
        case CellKind::Direction:
            // The distance decides whether the bearing is shown, so both cells go blank together.
            return r.distance != kNoDistance ? latin1(rad2instr(r.bearing, range180)) : QString();
        case CellKind::DetectedAt:
            return latin1(formatTime(r.firstSeen));
        case CellKind::Interrogator:
            if (r.interrogator < 0) return {};
            // One number carries both kinds: 5 shows "II-5", 16 shows "SI-0" and 20 shows "SI-4".
            // A negative one leaves the cell blank.
            if (r.interrogator > 15) return QStringLiteral("SI-%1").arg(r.interrogator - 16);
            return QStringLiteral("II-%1").arg(r.interrogator);
        case CellKind::CprQuality:
            return QString::number(r.positionQuality);
    }
    return {};
}

int AircraftTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0, as Qt expects of a flat model.
    return parent.isValid() ? 0 : shownCount_;
}

int AircraftTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant AircraftTableModel::data(const QModelIndex& index, int role) const {
    // Other roles get an empty value, which leaves font, colour and alignment to the view.
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return cellText(index.row(), index.column());
}

QVariant AircraftTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= int(columns_.size())) return {};
    return QString::fromLatin1(columns_[std::size_t(section)].header);
}

}  // namespace aerotrace
