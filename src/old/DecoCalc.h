#pragma once
// The eight-compartment, table-driven calculation over a TProfile: one step per 20-second point,
// with projections (one step per minute) for the no-stop time, the stop levels and the ascent.
// One TDecoCalc belongs to one object and one profile at a time; not thread-safe.

#include "old/DecoTables.h"
#include "old/Profile.h"

#include <QString>
#include <array>

namespace old {

// Stop tables by altitude class (class 1, or classes 2-4).
const std::array<uint8_t, 11>& DecoDepthsOfClass(int range);    // metres, levels 0-10
const std::array<double, 12>& StopDepthsOfClass(int range);     // bar, levels 0-11
const std::array<double, 12>& StopThresholdsOfClass(int range); // bar, levels 0-11

// Upper skin temperature of a T class, and the class of a skin temperature.
double TemperatureOfClass(int tClass);
int ClassOfTemperature(long double temperature);

// Tissue helpers for tissue k (1-8) and t minutes, cut to whole half-minutes.
long double SaturationFactor(int k, long double t);
long double GrowthFactor(int k, long double t);

inline constexpr std::array<double, 8> WorkloadPpO2 = {0,     0,    0.039, 0.078,
                                                       0.109, 0.14, 0.172, 0.199};

// Upper bound on the minutes one stop of a projection may take; tables whose tensions never clear
// a stop end there.
inline constexpr int kMaxStopMinutes = 600;

class TDecoCalc {
public:
    // Before the first point: reads the factors of point 0, prepares the state, loads the
    // ascent and CNS tables. Throws EMissingTabFile (1 or 2) when a table file is missing.
    void CalcPrepare(TProfile& profile, const TKeptTables& kept, const QString& folder);
    // Calculates point `index`; call for 0, 1, ... LastPoint in order after CalcPrepare.
    // Throws EReal48Range when the tables drive a value out of range.
    void CalcPoint(int index);
    // Runs CalcPrepare and every point.
    void CalcAll(TProfile& profile, const TKeptTables& kept, const QString& folder);

    // Profile summary: smallest no-stop time, or largest ascent time + 0x80 once stops were
    // needed. Marks bit 4 or 8 in `rec`'s TypeOfDive when given.
    static int16_t NZDecFresh(const TProfile* profile, bool decoSeen, TDiveRec* rec);
    bool DecoSeen() const { return m_decoSeen; }

private:
    const TProfilePoint& pt(int i) const { return m_profile->Points[i]; }
    TProfilePoint& cur() { return m_profile->Points[m_index]; }
    void ReadReal(int b, int t, int l);
    void ReadFikt(int b, int t);
    void InitCalcState();
    void InitCalcTables();
    void BuildMValueTable();
    void ComputeMeanDepth();
    void UpdateShunt();
    void UpdateFictiveShunt();
    void UpdateSkinTemp();
    void UpdateFictiveSkinTemp();
    void UpdateTissues();
    void UpdateFictiveTissues();
    void StartFictive();
    void DirectAscentLimits();
    void ComputeNoStopTime();
    void ComputeDeco();
    void RecheckFictiveT();
    void UpdateCns();
    long double AscentTimeAt(long double d) const;
    long double AscentIntegralAt(long double d) const;
    bool AllBelowMValue(int level) const;

    TProfile* m_profile = nullptr;
    const TKeptTables* m_kept = nullptr;
    QString m_folder;

    double S = 0; // surface pressure of the dive's class
    double N = 0; // surface inert-gas pressure of the dive's class
    const std::array<double, 12>* m_stopDepths = nullptr;
    const std::array<double, 12>* m_stopThresholds = nullptr;
    TAscentTable m_ascent{};
    TCnsTable m_cns{};
    TTissueRecord m_realRecord{};
    TTissueRecord m_fiktRecord{};

    int m_index = 0;
    double m_meanDepth = 0;
    double m_ambient = 0;
    double m_inspiredN2 = 0;
    double m_arterialN2 = 0;
    double m_shunt = 0;
    double m_skinTemp = 0;
    double m_surfaceTarget = 0;
    double m_waterTarget = 0;
    std::array<double, 8> m_tissueN2{};
    int m_currentDecoLevel = 0;
    int m_lastLoadFactor = 1;
    int m_factorB = 0;
    int m_fictiveT = 0;
    int m_tClassOlder = 0;
    int m_tClassNewer = 0;
    double m_cnsLoad = 0;
    double m_shuntHalfTime = 0;
    std::array<double, 3> m_fastRealRates{};
    std::array<double, 3> m_fastFiktRates{};
    std::array<std::array<double, 11>, 8> m_mValue{};
    std::array<double, 8> m_directAscentLimit{};
    bool m_decoSeen = false;

    std::array<double, 8> m_fTissueN2{};
    double m_fDepth = 0;
    double m_fSkinTemp = 0;
    double m_fInspiredN2 = 0;
    double m_fArterialN2 = 0;
    double m_fShunt = 0;
    double m_fAmbient = 0;
    double m_projectedAscentTime = 0;
    double m_ascentInspiredN2 = 0;
};

} // namespace old
