#pragma once
// The dive selection: the criteria of the selection dialog and the dive list filter they make.
//
// The filter is SQL of this file's own text with named parameters; every value the user typed or
// picked is bound, never written into the text. Lookup and check-list items are identified by
// their key (Idx), so rows added to or removed from a lookup table elsewhere never shift a
// criterion. Plain functions; the one that reads lookup rows takes the logbook's connection.
// UI thread or any thread that owns the connection.

#include "platform/db/Connection.h"

#include <QString>
#include <QVariantMap>
#include <array>
#include <optional>
#include <vector>

// The nine single-value criteria, in the order the filter adds them.
enum class TSelectLookup {
    Location,
    Site,
    Platform,
    Water,
    Bottom,
    Weather,
    Surface,
    Underwater,
    Suit
};
inline constexpr int kSelectLookupCount = 9;

// The five checked-list criteria, in the order the filter adds them.
enum class TSelectRelation { Buddies, Gear, Activities, Type, Fish };
inline constexpr int kSelectRelationCount = 5;

struct TSelectLookupInfo {
    const char* Caption; // the criterion box's caption
    const char* Table;   // the lookup table, also the name the dive list joins it by
};
struct TSelectRelationInfo {
    const char* Caption;
    const char* Table;         // the lookup table whose rows the list shows
    const char* RelationTable; // (DiveIdx, Idx) rows linking dives to them
};
const TSelectLookupInfo& LookupInfo(TSelectLookup which);
const TSelectRelationInfo& RelationInfo(TSelectRelation which);

// A range as the dialog's two edits hold it.
struct TSelectRange {
    QString From, To;
};

// What the dialog hands over on Apply: a criterion that is set is ticked.
struct TSelectCriteria {
    // Dive numbers (not list positions); an unset From is the lowest dive number, an unset To
    // (or one below From) is From.
    std::optional<std::pair<std::optional<qint64>, std::optional<qint64>>> Number;
    std::optional<TSelectRange> Date; // in the user's date format
    // Minutes, and depths in the user's length unit, read by the typed-number rule: a number,
    // with a unit after it where the quantity has one (the other unit converted).
    std::optional<TSelectRange> DiveTime;
    std::optional<TSelectRange> MaxDepth;
    // The keys of the lookup rows a dive may have: the one picked in the dialog, every row of the
    // text named in a criteria file. A key no longer in its table finds no dive.
    std::array<std::optional<std::vector<qint64>>, kSelectLookupCount> Lookup;
    // The keys of the checked items; an empty list adds nothing (nothing checked).
    std::array<std::optional<std::vector<qint64>>, kSelectRelationCount> Checked;
    std::optional<QString> Remarks; // matched literally as a part of the remarks
};

// The user's settings the bounds are read with.
struct TSelectFormats {
    QString DateFormat = QStringLiteral("dd.MM.yyyy");
    QChar DecimalSeparator = QLatin1Char('.');
    int LengthUnit = 0; // 0 metres, 1 feet
};

struct TSelectionClause {
    QString Text; // empty never: a selection without criteria lists no dive
    QVariantMap Values;
};

// The filter for the criteria. `today` fills an empty From date.
TSelectionClause BuildSelectionClause(const TSelectCriteria& criteria,
                                      const TSelectFormats& formats, const QDate& today);

// The filter that lists no dive.
QString NoDiveClause();

// The unit the depth bounds are read and shown in: "m" or "ft".
QString DepthUnitText(const TSelectFormats& formats);

// The bounds the filter searches, as the dialog's fields show them after Apply: an empty From is
// 0 (a date: today), an empty To is From, a To below From is From (dates too), a depth typed with
// a unit is shown in the user's unit as the list rounds it, an unreadable dive time or depth
// (which the refusal below names first) makes both bounds 0. Number bounds are dive numbers as
// given; a To below From is From.
TSelectCriteria SearchedCriteria(const TSelectCriteria& criteria, const TSelectFormats& formats,
                                 const QDate& today);

// A depth bound as the dialog keeps it while hidden and between runs: with the unit it was typed
// in ("10 m", "33 ft"), so that it names the same depth after the length unit changed. A bound
// that names its unit, or that is no depth, stays as typed; an empty one stays empty.
QString StoredDepthBound(const QString& shown, const TSelectFormats& formats);
// A kept depth bound as the dialog shows it in the length unit of `formats`: in that unit as it
// was typed, in the other one converted as the list rounds it (tenths of a metre, whole feet). A
// number without a unit (as older versions kept it) is taken in the unit of `formats`.
QString ShownDepthBound(const QString& stored, const TSelectFormats& formats);

// The longest dive time and the deepest depth a bound may name, as the dive editor takes them.
inline constexpr qint64 kMaxSelectMinutes = 2 * 1440;
inline constexpr int kMaxSelectMetres = 600;
inline constexpr int kMaxSelectFeet = 1969; // the whole feet that reach 600 m

// The refusal of a bound that cannot be read (a word, a unit of another quantity, a date that is
// none) or that lies beyond those, naming the criterion ("Dive Time: ..."); none when every bound
// may be searched.
std::optional<QString> SelectionRefusal(const TSelectCriteria& criteria,
                                        const TSelectFormats& formats);

// --- the lists the dialog offers
// Idx and Text of every row of a lookup table, in table order.
struct TLookupItem {
    qint64 Idx;
    QString Text;
};
std::vector<TLookupItem> LookupItems(platform::db::Connection& db, const QString& table);
// Every dive number of the logbook in table order.
std::vector<qint64> AllDiveNumbers(platform::db::Connection& db);
