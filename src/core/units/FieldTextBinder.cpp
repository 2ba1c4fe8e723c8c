/*
 * Connects the display and entry handlers of the binding table to a dataset's fields, and installs
 * the post-error handler for lookup lists. Each bound field gets onGetText and onSetText callbacks
 * that hand its value or typed text to DisplayText or EntryValue. Each call also passes a reader
 * that looks up other fields of the same dataset by name.
 */
#include "core/units/FieldTextBinder.h"

#include "core/base/AppContext.h"
#include "core/units/FieldTexts.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"

using platform::db::Dataset;
using platform::db::Field;

namespace {

RowValue rowOf(const Field& field) {
    const Dataset* dataset = &field.dataset();
    // The reader holds the dataset by pointer, so it is valid only while that dataset exists. A
    // name the dataset lacks reads as a null QVariant.
    return [dataset](const QString& name) {
        const Field* other = dataset->findField(name);
        return other ? other->value() : QVariant();
    };
}

} // namespace

void BindFieldTexts(Dataset& dataset, const QStringList& tables) {
    for (const FieldTextBinding& b : FieldTextBindings()) {
        if (!tables.contains(QLatin1String(b.Table)))
            continue;
        Field& field = dataset.declareField(QString::fromLatin1(b.Field));
        if (b.Display != DisplayHandler::None) {
            const DisplayHandler handler = b.Display;
            field.onGetText = [handler](const Field& f, bool) {
                return DisplayText(handler, f.value(), rowOf(f));
            };
        }
        if (b.Entry != EntryHandler::None) {
            const EntryHandler handler = b.Entry;
            field.onSetText = [handler](Field& f, const QString& text) {
                // A nullopt from the entry handler leaves the value as it was. A null QVariant is
                // still set, which clears the field.
                if (const auto value = EntryValue(handler, text, rowOf(f)))
                    f.setValue(*value);
            };
        }
    }
}

void BindLookupPostError(Dataset& dataset, const QString& datasetName) {
    dataset.onPostError = [datasetName](Dataset&, const platform::db::Error& e) {
        if (e.kind() == platform::db::Error::Kind::Storage) {
            prompts().beep(platform::Beep::Error);
            prompts().error(LogbookWriteFailedText(e.message()));
        } else {
            ShowLookupPostError(datasetName);
        }
        // Every post error aborts the post, whether it was a storage error or one that shows the
        // lookup message.
        return platform::db::PostErrorAction::Abort;
    };
}
