/*
 * Shows decode diagnostics either as one message box per diagnostic for a single dive, or, through
 * TDecodeSummary, as one combined box for a batch. For the combined box, the box type and beep
 * follow whether any error was seen.
 */
#include "core/decode/DecodeDiagnostics.h"

#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"

#include <QObject>
#include <set>

// Every kind except UnsupportedModel and ProfileTooLong counts as an error.
bool TDecodeDiagnostic::IsError() const {
    return Kind != TDecodeDiagnosticKind::UnsupportedModel &&
           Kind != TDecodeDiagnosticKind::ProfileTooLong;
}

void ShowDecodeDiagnostics(const TDecodeDiagnostics& diagnostics) {
    for (const TDecodeDiagnostic& d : diagnostics) {
        if (d.IsError()) {
            prompts().beep(platform::Beep::Error);
            prompts().error(d.Text);
        } else {
            // Of the two non-error kinds, only UnsupportedModel beeps; ProfileTooLong shows its
            // warning silently.
            if (d.Kind == TDecodeDiagnosticKind::UnsupportedModel)
                prompts().beep(platform::Beep::Information);
            prompts().warning(d.Text);
        }
    }
}

void TDecodeSummary::Add(const TDecodeDiagnostics& diagnostics) {
    // Every call counts one dive, including a dive with no diagnostics.
    ++m_dives;
    if (diagnostics.empty())
        return;
    ++m_divesWithProblems;
    std::set<QString> seen; // a text counts once per dive, however many samples it concerns
    for (const TDecodeDiagnostic& d : diagnostics) {
        // The error flag is taken before duplicates are skipped, so a repeated error text still
        // marks the batch.
        m_anyError = m_anyError || d.IsError();
        if (!seen.insert(d.Text).second)
            continue;
        if (m_count[d.Text]++ == 0)
            m_order.push_back(d.Text);
    }
}

QString TDecodeSummary::Text() const {
    // IsEmpty checks only the gathered texts, so a batch where every dive decoded cleanly gives an
    // empty text.
    if (IsEmpty())
        return {};
    // One dive read alone is one dive, not "1 of 1 dives".
    QString text = m_dives == 1
                       ? QObject::tr("1 dive could not be decoded without problems:")
                       : QObject::tr("%1 of %2 dives could not be decoded without problems:")
                             .arg(m_divesWithProblems)
                             .arg(m_dives);
    for (const QString& t : m_order) {
        const int n = m_count.at(t);
        text += QStringLiteral("\n") + t + QStringLiteral(" ") +
                (n == 1 ? QObject::tr("(1 dive)") : QObject::tr("(%1 dives)").arg(n));
    }
    return text;
}

void TDecodeSummary::Show() const {
    if (IsEmpty())
        return;
    prompts().beep(m_anyError ? platform::Beep::Error : platform::Beep::Warning);
    if (m_anyError)
        prompts().error(Text());
    else
        prompts().warning(Text());
}
