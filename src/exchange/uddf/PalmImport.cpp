/*
 * Turns a UDDF document into what the dive store takes, and runs the whole import inside one
 * database transaction. ReadUDDF walks the root's children in order. Item elements write lookup
 * rows and fill a TRelations that later dive elements resolve against. Each dive then goes either
 * into the memory image, when it has raw bytes, or into the list without them. ImportUDDF reads
 * the file, opens the transaction, calls ReadUDDF and hands the result to TDiveStore, committing
 * only when the store did not refuse.
 */
#include "exchange/uddf/PalmImport.h"

#include "core/data/LogbookTables.h"
#include "core/store/MemoryImage.h"
#include "core/store/StoreDives.h"
#include "exchange/uddf/PalmDive.h"
#include "exchange/uddf/PalmItems.h"
#include "exchange/uddf/XmlWalk.h"
#include "platform/db/Connection.h"
#include "platform/fileread/RegularFile.h"
#include "platform/progress/ReadProgressSink.h"

#include <QDir>

#include <QFile>
#include <algorithm>

namespace palm {

namespace {

// The records' own dates are used; the store needs a reference time all the same.
constexpr double kReferenceTime = 36526.0; // 1 January 2000

// Hides the progress window also when the reading fails.
class TProgressShown {
public:
    TProgressShown(IReadProgress* progress, qint64 maximum) : m_progress(progress) {
        if (m_progress) {
            // Progress takes an int, so larger lengths are clamped to INT32_MAX.
            m_progress->SetMaximum(int(std::min<qint64>(maximum, INT32_MAX)));
            m_progress->ShowProgress();
        }
    }
    // The progress is hidden in the destructor, so it also disappears when reading throws.
    ~TProgressShown() {
        if (m_progress)
            m_progress->HideProgress();
    }
    TProgressShown(const TProgressShown&) = delete;
    TProgressShown& operator=(const TProgressShown&) = delete;

    void Move(qint64 position) {
        if (m_progress)
            m_progress->SetPosition(int(std::min<qint64>(position, INT32_MAX)));
    }

private:
    IReadProgress* m_progress;
};

EKelpmarkImport NoUddfBlock() {
    return InvalidPalmLogbook(QStringLiteral("UDDF block not found."));
}

void PutU32(QByteArray& b, std::uint32_t v) {
    // Writes v little-endian over the first four bytes of b. For example, 600 is written as the
    // bytes 0x58, 0x02, 0, 0.
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

THandOver ReadUDDF(const QString& text, TLogbookTables& tables, IReadProgress* progress) {
    TXmlWalk walk(text);
    // Both an unparsable document and a root of any other name count as having no UDDF block.
    if (!walk.Root() || !walk.Is("UDDF"))
        throw NoUddfBlock();

    // The maximum is the text length in characters, and walk.Offset() moves the bar after each
    // top-level child.
    TProgressShown shown(progress, text.size());
    TRelations relations;
    std::vector<TLogEntryPalm> withRaw, withoutRaw;
    // Starts with four zero bytes that hold the place of the length word written at the end.
    QByteArray image(4, '\0');
    std::int64_t firstNumber = -1;
    std::size_t dives = 0;
    while (walk.NextChild()) {
        if (walk.Is("gas_def")) {
            ReadGasDefinitions(walk, relations);
        } else if (walk.Is("equipment")) {
            ReadEquipment(walk, tables, relations);
        } else if (walk.Is("diver")) {
            ReadDiver(walk, tables, relations);
        } else if (walk.Is("dive_site")) {
            ReadDiveSite(walk, tables, relations);
        } else if (walk.Is("dive")) {
            // The dive count is checked before reading, so the position passed to ReadDive never
            // exceeds kMaxItems.
            if (dives >= kMaxItems)
                throw InvalidPalmLogbook(
                    QStringLiteral("The file holds more dives than a logbook."));
            TPalmDive dive = ReadDive(walk, tables, relations, ++dives);
            // Keeps the smallest positive dive number over all dives. For example, dives numbered
            // 12, 7 and 9 give 7.
            if (dive.DiveNumber > 0 && (firstNumber < 0 || dive.DiveNumber < firstNumber))
                firstNumber = dive.DiveNumber;
            if (dive.Raw.isEmpty()) {
                withoutRaw.push_back(std::move(dive.Record));
            } else {
                image += dive.Raw;
                withRaw.push_back(std::move(dive.Record));
            }
        } else {
            walk.Skip();
        }
        shown.Move(walk.Offset());
    }
    if (!walk.HadContent())
        throw NoUddfBlock();

    THandOver h;
    // Without numbers in the file an empty logbook numbers from 1, not from whichever number
    // the dive appended first happens to get.
    h.StartNo = firstNumber > 0 ? int(firstNumber) : 1;
    if (!withRaw.empty()) {
        // The length word counts itself: two raw records of 512 bytes give 1028.
        PutU32(image, std::uint32_t(image.size()));
        h.Image = image;
        // The identity comes from the first dive with raw data in file order.
        h.Ident.ModelCode = withRaw.front().ModelType;
        h.Ident.SerialNumber = withRaw.front().ComputerNumber;
    }
    h.Records.Kind = 2;
    h.Records.Palm = std::move(withRaw);
    // Dives with raw data come first, in file order, followed by the others.
    for (TLogEntryPalm& r : withoutRaw)
        h.Records.Palm.push_back(std::move(r));
    return h;
}

int ImportUDDF(TLogbookTables& tables, TStoreServices& services, const TStoreOptions& options,
               const QString& fileName, IReadProgress* progress) {
    using platform::fileread::ReadOutcome;
    const platform::fileread::TFileBytes read =
        platform::fileread::ReadRegularFile(fileName, kMaxFileSize);
    if (read.Outcome == ReadOutcome::NotRegular)
        throw InvalidPalmLogbook(QStringLiteral("The file \"%1\" is %2.")
                                     .arg(QDir::toNativeSeparators(fileName), read.Error));
    if (read.Outcome == ReadOutcome::TooLarge)
        throw InvalidPalmLogbook(QStringLiteral("The file is larger than any handheld's logbook."));
    // A file that cannot be read, or one shorter than kMinFileSize, returns 0 instead of throwing.
    if (!read.Ok() || read.Bytes.size() < kMinFileSize)
        return 0;
    const QByteArray& bytes = read.Bytes;
    const QString text = DocumentText(bytes);

    // The transaction is opened before ReadUDDF because ReadUDDF already writes lookup rows and
    // the owner's row. An exception or an early return leaves the transaction uncommitted.
    platform::db::Transaction transaction(tables.connection());
    const THandOver h = ReadUDDF(text, tables, progress);
    int count = 0;
    if (!h.Records.empty()) {
        TDiveStore store(tables.connection(), services);
        store.Options = options;
        // Only dives with raw data name a dive computer; the others belong to none.
        const bool askChanged = !h.Image.isEmpty();
        count = store.StoreDownloadedDives(h.Image, h.Ident, kReferenceTime, h.Records,
                                           ImportVersion, h.StartNo, askChanged, true);
    }
    // A refused dive computer takes nothing of the file, its items included.
    if (count < 0)
        return count;
    // Reached only when the store did not refuse, so every row written by ReadUDDF and the store
    // is kept together.
    transaction.commit();
    return count;
}

} // namespace palm
