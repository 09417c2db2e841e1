/*
 * Holds the editable texts of a new or existing family and writes them in one step. The
 * constructor copies a stored family's fields into the public strings, with absent ones as empty
 * text. check() only reports problems and never blocks save(). save() chooses between updating and
 * creating by whether the form started from a family with an id, then refreshes the family
 * providers.
 */
#include "features/families/data/family_form.h"

#include "core/utils/run_area_write.h"
#include "core/validate.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/family_write_exception.h"

namespace nivora {

FamilyForm::FamilyForm(FamilyProviders& families, std::optional<Family> start)
    : m_families(families), m_start(std::move(start)) {
    // With no starting family, every field stays empty.
    if (m_start) {
        name = m_start->name;
        guardian = m_start->guardianName.value_or(QString());
        cnic = m_start->guardianCnic.value_or(QString());
        phone = m_start->phone.value_or(QString());
        address = m_start->address.value_or(QString());
        notes = m_start->notes.value_or(QString());
    }
}

QString FamilyForm::title() const {
    return m_start ? QStringLiteral("Edit ") + m_start->name : QStringLiteral("New family");
}

QString FamilyForm::saveLabel() const {
    return m_start ? QStringLiteral("Save changes") : QStringLiteral("Create family");
}

FamilyForm::Problems FamilyForm::check() const {
    // Only the name, CNIC and phone are checked. The guardian, address and notes are taken as
    // typed.
    return {Validate::required(name, QStringLiteral("A family name")), Validate::cnic(cnic),
            Validate::phone(phone)};
}

qint64 FamilyForm::save() {
    // The id comes from the starting family, so an edited family keeps its id and a new one has
    // none.
    const Family family{.id = m_start ? m_start->id : std::nullopt,
                        .name = name,
                        .guardianName = guardian,
                        .guardianCnic = cnic,
                        .phone = phone,
                        .address = address,
                        .notes = notes};
    const qint64 id =
        runAreaWrite<FamilyWriteException>(QStringLiteral("Could not save the family: "), [&] {
            FamilyRepository& store = m_families.familyRepository();
            // A family with an id is updated. One without is created, and the id returned by the
            // store's call is the one save() returns.
            return family.id ? store.save(family) : store.create(family, {});
        });
    // Reached only after the write succeeded, so a failed save refreshes nothing.
    refreshFamilies(m_families);
    return id;
}

}  // namespace nivora
