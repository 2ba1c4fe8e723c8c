#pragma once
// What decoding a dive found wrong with it. The decoder only collects these (so it can run off the
// UI thread and in batches); whoever asked for the dive decides how to show them: a single dive
// shows its own messages, a batch (exports, statistics, printing) shows one summary.

#include <QString>
#include <map>
#include <vector>

enum class TDecodeDiagnosticKind {
    UnsupportedModel, // the family is not decoded; the dive has one empty sample
    BadPreDiveBlock,  // wrong block length; decoded as family 0
    ProfileTooLong,   // more than 48 hours of samples; the rest is dropped
    RecordSizes,      // the calculator's record sizes differ from ours
    CalculatorStep,   // one sample's calculator step failed; the replay went on
};

struct TDecodeDiagnostic {
    TDecodeDiagnosticKind Kind;
    QString Text;
    int Sample = -1; // the sample concerned, -1 for the whole dive

    bool IsError() const;
};

using TDecodeDiagnostics = std::vector<TDecodeDiagnostic>;

// One dive's diagnostics, each as its own message box with its beep, in the order found.
void ShowDecodeDiagnostics(const TDecodeDiagnostics& diagnostics);

// Diagnostics of many dives gathered into one message: each distinct text once, with the number
// of dives that reported it.
class TDecodeSummary {
public:
    void Add(const TDecodeDiagnostics& diagnostics);
    int Dives() const { return m_dives; }
    int DivesWithProblems() const { return m_divesWithProblems; }
    bool IsEmpty() const { return m_order.empty(); }
    QString Text() const;
    // One message box (an error if any dive reported an error); nothing when all went well.
    void Show() const;

private:
    int m_dives = 0;
    int m_divesWithProblems = 0;
    bool m_anyError = false;
    std::vector<QString> m_order;   // distinct texts, first seen first
    std::map<QString, int> m_count; // dives per text
};
