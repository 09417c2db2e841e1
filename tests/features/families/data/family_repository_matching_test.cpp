#include "features/families/data/family_repository.h"

#include "core/database/database.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

const QString cnicOne = QStringLiteral("35201-1234567-1");
const QString cnicTwo = QStringLiteral("35202-7654321-2");
const QString phoneOne = QStringLiteral("0300-1111111");
const QString phoneTwo = QStringLiteral("0300-2222222");

// The fixture school, with the fathers' CNICs and guardian phones each case needs.
class SiblingMatchingTest : public ::testing::Test {
protected:
    void setKeys(qint64 studentId, const std::optional<QString>& cnic,
                 const std::optional<QString>& phone) {
        school.database().execute(
            QStringLiteral("UPDATE students SET father_cnic = ?, guardian_phone = ? WHERE id = ?;"),
            cnic, phone, studentId);
    }

    // A new student of class One admitted `day` days after 1 June 2025, so later than every
    // fixture student.
    qint64 add(const QString& name, int day, const std::optional<QString>& cnic,
               const std::optional<QString>& phone, std::optional<qint64> familyId = {},
               const QString& status = QStringLiteral("active")) {
        const qint64 id = school.students().save(Student({
            .grNo = QStringLiteral("2%1").arg(day),
            .fullName = name,
            .fatherName = QStringLiteral("Father of ") + name,
            .classId = school.classOne,
            .admissionDate = QDate(2025, 6, 1).addDays(day),
        }));
        setKeys(id, cnic, phone);
        school.database().execute(
            QStringLiteral("UPDATE students SET family_id = ?, sibling_order = 1, status = ?"
                           " WHERE id = ?;"),
            familyId, status, id);
        return id;
    }

    qint64 family(const QString& name) { return families.save(Family{.name = name}); }

    // "Name (reason, family)" of each match.
    static QStringList described(const QList<SiblingMatch>& matches) {
        QStringList lines;
        for (const SiblingMatch& match : matches) {
            lines << match.student.fullName().section(QLatin1Char(' '), 0, 0) +
                         (match.reason == MatchReason::cnic ? QStringLiteral(" (cnic, ")
                                                            : QStringLiteral(" (phone, ")) +
                         (match.family ? match.family->name : QStringLiteral("none")) +
                         QLatin1Char(')');
        }
        return lines;
    }

    // "Name, Name: reason, suggested name" of each candidate.
    static QStringList described(const QList<FamilyCandidate>& candidates) {
        QStringList lines;
        for (const FamilyCandidate& candidate : candidates) {
            QStringList names;
            for (const Student& student : candidate.students) {
                names << student.fullName().section(QLatin1Char(' '), 0, 0);
            }
            lines << names.join(QStringLiteral(", ")) +
                         (candidate.reason == MatchReason::cnic ? QStringLiteral(": cnic, ")
                                                                : QStringLiteral(": phone, ")) +
                         candidate.suggestedName();
        }
        return lines;
    }

    testing::FixtureSchool school;
    FamilyRepository families{school.database(), school.clock()};
};

TEST_F(SiblingMatchingTest, SuggestionsMatchTheFathersCnicFirstThenTheGuardianPhone) {
    setKeys(school.ali, cnicOne, phoneOne);
    setKeys(school.sara, QStringLiteral("3520112345671"), QStringLiteral("0300 9999999"));
    setKeys(school.bilal, QStringLiteral(" 35201 1234567 1 "), phoneOne);  // both: counted once
    setKeys(school.hina, cnicTwo, QStringLiteral("12345"));
    setKeys(school.omar, std::nullopt, QStringLiteral("03001111111"));  // inactive: on the roll
    setKeys(school.zara, QStringLiteral("123456"), QStringLiteral("+92 300 1111111"));
    add(QStringLiteral("Kamran Left"), 1, cnicOne, phoneOne, std::nullopt, QStringLiteral("left"));
    add(QStringLiteral("Nida Passed"), 2, cnicOne, phoneOne, std::nullopt,
        QStringLiteral("passed_out"));

    struct Case {
        const char* name;
        std::optional<QString> cnic;
        std::optional<QString> phone;
        std::optional<qint64> exclude;
        QStringList matches;
    };
    const Case cases[] = {
        {"both keys, Ali left out",
         cnicOne,
         phoneOne,
         school.ali,
         {"Bilal (cnic, Ahmed)", "Sara (cnic, none)", "Omar (phone, none)"}},
        {"both keys, nobody left out",
         cnicOne,
         phoneOne,
         std::nullopt,
         {"Bilal (cnic, Ahmed)", "Ali (cnic, none)", "Sara (cnic, none)", "Omar (phone, none)"}},
        {"the phone alone",
         std::nullopt,
         QStringLiteral("0300 1111111"),
         std::nullopt,
         {"Bilal (phone, Ahmed)", "Ali (phone, none)", "Omar (phone, none)"}},
        // A CNIC's digits are never compared with phones, nor a phone's with CNICs.
        {"CNIC digits as a phone", std::nullopt, QStringLiteral("3520112345671"), std::nullopt, {}},
        {"phone digits as a CNIC", phoneOne, std::nullopt, std::nullopt, {}},
        {"a country code is another number",
         std::nullopt,
         QStringLiteral("923001111111"),
         std::nullopt,
         {"Zara (phone, none)"}},
        {"six digits are no key",
         QStringLiteral("123456"),
         QStringLiteral("12345"),
         std::nullopt,
         {}},
        {"another CNIC", cnicTwo, std::nullopt, std::nullopt, {"Hina (cnic, Ahmed)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(described(families.suggestMatches(c.cnic, c.phone, c.exclude)), c.matches)
            << c.name;
    }
}

TEST_F(SiblingMatchingTest, TextsWithoutAKeyAskNothingOfTheDatabase) {
    // Over a closed connection any query would throw.
    Database closed = Database::open(school.folder() + QStringLiteral("/closed.db"));
    closed.close();
    const FamilyRepository unusable(closed, school.clock());
    EXPECT_TRUE(unusable.suggestMatches(QStringLiteral("123456"), std::nullopt).isEmpty());
    EXPECT_TRUE(unusable.suggestMatches(std::nullopt, QStringLiteral("no number")).isEmpty());
    EXPECT_ANY_THROW(unusable.suggestMatches(cnicOne, std::nullopt));
}

TEST_F(SiblingMatchingTest, CandidatesAreHouseholdsJoinedByEitherKeyAndNotYetOneFamily) {
    // Ali and Sara share a CNIC, Sara and Zara a phone: one household through the chain,
    // and not every one of them has Ali's CNIC, so its reason is the phone.
    setKeys(school.ali, cnicOne, std::nullopt);
    setKeys(school.sara, QStringLiteral("3520112345671"), phoneOne);
    setKeys(school.zara, std::nullopt, QStringLiteral("0300 1111111"));
    // Bilal and Hina of the Ahmed family and Omar, in no family, share a CNIC: the Ahmed
    // family is suggested for all three.
    setKeys(school.bilal, cnicTwo, std::nullopt);
    setKeys(school.hina, cnicTwo, phoneTwo);
    setKeys(school.omar, cnicTwo, phoneTwo);
    // Already one family, or touching two: nothing to suggest.
    const qint64 malik = family(QStringLiteral("Malik"));
    const qint64 qureshi = family(QStringLiteral("Qureshi"));
    add(QStringLiteral("Dua"), 1, QStringLiteral("1111111"), std::nullopt, malik);
    add(QStringLiteral("Eman"), 2, QStringLiteral("1111111"), std::nullopt, qureshi);
    add(QStringLiteral("Faiz"), 3, QStringLiteral("2222222"), std::nullopt, malik);
    add(QStringLiteral("Ghazi"), 4, QStringLiteral("2222222"), std::nullopt, malik);
    // A CNIC of five digits is no key: Huma and Iqra are not joined by it, and Huma joins
    // Jamil through the phone alone.
    add(QStringLiteral("Huma"), 5, QStringLiteral("12345"), QStringLiteral("0333-5555555"));
    add(QStringLiteral("Iqra"), 6, QStringLiteral("12345"), std::nullopt);
    add(QStringLiteral("Jamil"), 7, std::nullopt, QStringLiteral("03335555555"));
    // Off the roll: never part of a household.
    add(QStringLiteral("Kamran"), 8, cnicOne, phoneTwo, std::nullopt, QStringLiteral("left"));
    add(QStringLiteral("Laila"), 9, QStringLiteral("3333333"), std::nullopt, std::nullopt,
        QStringLiteral("struck_off"));
    add(QStringLiteral("Maha"), 10, QStringLiteral("3333333"), std::nullopt);

    const QList<FamilyCandidate> candidates = families.candidates();
    EXPECT_EQ(described(candidates),
              (QStringList{"Bilal, Hina, Omar: cnic, Ahmed",
                           "Ali, Zara, Sara: phone, Father of Ali Raza family",
                           "Huma, Jamil: phone, Father of Huma family"}));
    ASSERT_EQ(candidates.size(), 3);
    EXPECT_EQ(candidates.at(0).family->id, school.ahmedFamily);
    EXPECT_FALSE(candidates.at(1).family);
}

}  // namespace
}  // namespace nivora
