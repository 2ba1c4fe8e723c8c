// The DAN questionnaire table: each question stored in its own Dives column of the type its
// encoding needs, and the highest value each answer may be stored as.

#include "core/data/DanQuestionnaire.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

// Checks the questionnaire table against the dive table's columns and against the limits on stored
// answers. The first test walks every question index below DanQuestionCount. Each column name must
// be new and listed in DivesColumns with the same type. That type must be Boolean for
// Boolean-encoded questions and Smallint for the rest. The choice list must be empty exactly when
// the encoding is Count. The second test compares DanHighestStored with a fixed value for each of
// seven questions.
TEST(DanQuestionnaire, EachQuestionHasItsOwnColumnOfTheRightType) {
    using platform::db::FieldType;
    std::set<std::string> columns;
    for (int i = 0; i < DanQuestionCount; ++i) {
        const TDanQuestionInfo& q = DanQuestion(TDanQuestion(i));
        SCOPED_TRACE(q.Column.Name);
        // insert sets .second to false for a name already in the set, so two questions sharing one
        // column fail here.
        EXPECT_TRUE(columns.insert(q.Column.Name).second);
        bool described = false;
        for (const TDivesColumn& c : DivesColumns())
            described |= std::string(c.Name) == q.Column.Name && c.Type == q.Column.Type;
        EXPECT_TRUE(described);
        EXPECT_EQ(q.Column.Type, q.Encoding == TOptionEncoding::Boolean ? FieldType::Boolean
                                                                        : FieldType::Smallint);
        EXPECT_EQ(q.Choices.isEmpty(), q.Encoding == TOptionEncoding::Count);
    }
}

TEST(DanQuestionnaire, HighestStoredValueFollowsTheChoices) {
    struct Case {
        TDanQuestion question;
        std::int64_t highest;
    };
    // AlcoholBeforeDive is the one case expected to report the largest int64 rather than a bound
    // taken from choices.
    const Case cases[] = {
        {TDanQuestion::Purpose, 9},
        {TDanQuestion::DivePlan, 4},
        {TDanQuestion::RestBeforeDive, 3},
        {TDanQuestion::Malfunctions, 12},
        {TDanQuestion::ExposureToAltitude, 6},
        {TDanQuestion::Symptoms, 1},
        {TDanQuestion::AlcoholBeforeDive, std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DanHighestStored(c.question), c.highest) << DanQuestion(c.question).Column.Name;
}
