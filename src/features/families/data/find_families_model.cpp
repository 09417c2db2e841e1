/*
 * Drives the find-families dialog over FamilyRepository::candidates. load reads the households and
 * ticks those matched by CNIC. card turns one household into text using the classes read at
 * construction, and setTicked keeps the tick list free of repeats and of written households. link
 * writes the ticked ones. A written household goes into m_written, which hides it from positions
 * and blocks ticking it again; one that fails stays ticked for the next try. Positions index
 * m_candidates and hold until load reads the list again.
 */
#include "features/families/data/find_families_model.h"

#include "core/core_providers.h"
#include "core/utils/run_area_write.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/family_write_exception.h"

#include <exception>

namespace nivora {

FindFamiliesModel::FindFamiliesModel(FamilyProviders& families) : m_families(families) {
    try {
        // Read only once here, so class labels changed while the dialog is open keep their old
        // text.
        m_classes = families.core().classesByIdProvider.read();
    } catch (const std::exception&) {
        // Without the classes the lines leave the class out.
    }
}

void FindFamiliesModel::load() {
    // A throw here comes before anything is cleared, so the earlier list, ticks and written set
    // stay as they were.
    m_candidates = m_families.familyRepository().candidates();
    // Ticks and written positions refer to the old list, so both start over.
    m_ticked.clear();
    m_written.clear();
    for (int position = 0; position < m_candidates.size(); ++position) {
        // A shared father's CNIC is near-certain; a shared phone may be a neighbour's.
        if (m_candidates.at(position).reason == MatchReason::cnic) {
            m_ticked.append(position);
        }
    }
    m_loaded = true;
}

QList<int> FindFamiliesModel::positions() const {
    QList<int> shown;
    for (int position = 0; position < m_candidates.size(); ++position) {
        if (!m_written.contains(position)) {
            shown.append(position);
        }
    }
    return shown;
}

FindFamiliesModel::Card FindFamiliesModel::card(int position) const {
    const FamilyCandidate& candidate = m_candidates.at(position);
    Card card{candidate.family ? QStringLiteral("Join ") + candidate.family->name
                               : QStringLiteral("New: ") + candidate.suggestedName(),
              candidate.reason.label(),
              {}};
    const QString separator = QStringLiteral("  ·  ");
    for (const Student& student : candidate.students) {
        const auto found = m_classes.constFind(student.classId());
        QString line = student.fullName() + separator +
                       (found == m_classes.constEnd() ? QString() : found->label());
        if (student.familyId()) {
            line += separator + QStringLiteral("already in");
        }
        card.students.append(line);
    }
    return card;
}

void FindFamiliesModel::setTicked(int position, bool ticked) {
    // Out-of-range, written and unchanged ticks are ignored. This keeps each position in m_ticked
    // at most once, so removeOne below clears it fully.
    if (position < 0 || position >= m_candidates.size() || m_written.contains(position) ||
        ticked == isTicked(position)) {
        return;
    }
    if (ticked) {
        m_ticked.append(position);
    } else {
        m_ticked.removeOne(position);
    }
}

QString FindFamiliesModel::families(qsizetype count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" family") : QStringLiteral(" families"));
}

QString FindFamiliesModel::linkLabel() const {
    return QStringLiteral("Link ") + families(m_ticked.size());
}

QString FindFamiliesModel::hint() {
    return QStringLiteral("Students who share a father's CNIC or a guardian phone. Tick the ones "
                          "that really are one household.");
}

QString FindFamiliesModel::nothingFound() {
    return QStringLiteral("No students on the roll share a father's CNIC or a guardian phone "
                          "outside a family.");
}

Family FindFamiliesModel::newFamily(const FamilyCandidate& candidate) {
    // The earliest admitted speaks for the household, whatever the others' fathers are called.
    const Student& first = candidate.students.first();
    // The family's CNIC is the father's CNIC as stored, not its match key.
    return Family{.name = first.fatherName() + QStringLiteral(" family"),
                  .guardianName = first.fatherName(),
                  .guardianCnic = first.fatherCnic(),
                  .phone = first.guardianPhone(),
                  .address = first.address()};
}

int FindFamiliesModel::link() {
    FamilyRepository& store = m_families.familyRepository();
    int written = 0;
    const auto finish = [&] {
        m_lastWritten = written;
        refreshFamilies(m_families);
    };
    try {
        // Each household is a write of its own; one that fails leaves the earlier ones stored.
        for (const int position : QList<int>(m_ticked)) {
            const FamilyCandidate& candidate = m_candidates.at(position);
            QList<qint64> outside;
            for (const Student& student : candidate.students) {
                // Students already in a family stay where they are; only those without one are
                // linked or put into the new family.
                if (!student.familyId()) {
                    outside.append(student.id().value_or(0));
                }
            }
            runAreaWrite<FamilyWriteException>(QStringLiteral("Could not link the families: "),
                                               [&] {
                                                   if (candidate.family) {
                                                       store.linkAll(
                                                           candidate.family->id.value_or(0),
                                                           outside);
                                                   } else {
                                                       store.create(newFamily(candidate), outside);
                                                   }
                                               });
            // This bookkeeping follows only a successful write. A failed household stays ticked
            // and unwritten, so the next link tries it again.
            m_ticked.removeOne(position);
            m_written.insert(position);
            ++written;
            ++m_linked;
        }
    } catch (const std::exception&) {
        finish();
        throw;
    }
    finish();
    return written;
}

}  // namespace nivora
