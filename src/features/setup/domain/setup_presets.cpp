/*
 * Builds what the setup wizard starts from: fifteen preset class names turned into class forms,
 * nine fee heads with their billing kind, and the session running on a given day. Each call builds
 * and returns new lists, so the wizard can edit them without touching the presets.
 */
#include "features/setup/domain/setup_presets.h"

#include "core/academics/presets.h"

namespace nivora {

QStringList SetupPresets::classNames() {
    return {QStringLiteral("Play Group"), QStringLiteral("Nursery"),  QStringLiteral("Prep"),
            QStringLiteral("Class 1"),    QStringLiteral("Class 2"),  QStringLiteral("Class 3"),
            QStringLiteral("Class 4"),    QStringLiteral("Class 5"),  QStringLiteral("Class 6"),
            QStringLiteral("Class 7"),    QStringLiteral("Class 8"),  QStringLiteral("Class 9"),
            QStringLiteral("Class 10"),   QStringLiteral("Class 11"), QStringLiteral("Class 12")};
}

QList<ClassForm> SetupPresets::classes() {
    const QStringList names = classNames();
    QList<ClassForm> forms;
    for (const QString& name : names) {
        // The names are matched exactly, so only the two senior classes start unticked and the
        // other thirteen are ticked.
        const bool seniorYears =
            name == QStringLiteral("Class 11") || name == QStringLiteral("Class 12");
        forms.append(presetClass(name, !seniorYears));
    }
    return forms;
}

ClassForm SetupPresets::presetClass(const QString& name, bool selected) {
    ClassForm form;
    // The "preset:" prefix plus the name gives each preset class its own key, because no two names
    // in the fixed list are the same.
    form.key = QStringLiteral("preset:") + name;
    form.name = name;
    form.selected = selected;
    return form;
}

QList<FeeHeadForm> SetupPresets::feeHeads() {
    const auto head = [](const char* name, FeeHeadKind kind, bool selected) {
        FeeHeadForm form;
        // Latin-1 decoding is enough because every preset head name is plain ASCII.
        form.name = QString::fromLatin1(name);
        form.kind = kind;
        form.selected = selected;
        return form;
    };
    return {
        head("Tuition Fee", FeeHeadKind::tuition, true),
        head("Admission Fee", FeeHeadKind::oneTime, true),
        head("Registration Fee", FeeHeadKind::oneTime, false),
        head("Annual Charges", FeeHeadKind::oneTime, true),
        head("Examination Fee", FeeHeadKind::oneTime, true),
        head("Van Fee", FeeHeadKind::recurring, false),
        head("Computer Fee", FeeHeadKind::recurring, false),
        head("Sports Fee", FeeHeadKind::oneTime, false),
        head("Stationery Charges", FeeHeadKind::oneTime, false),
    };
}

SessionForm SetupPresets::defaultSession(const QDate& today) {
    // 15 February 2026 gives 2025, so the session starts in April 2025; 4 April 2026 gives 2026.
    const int year = today.month() < 4 ? today.year() - 1 : today.year();
    SessionForm form;
    form.name = Presets::sessionFor(year).name;
    form.wing = QStringLiteral("");
    form.startMonth = 4;
    form.startYear = year;
    return form;
}

}  // namespace nivora
