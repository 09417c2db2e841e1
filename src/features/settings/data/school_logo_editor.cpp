#include "features/settings/data/school_logo_editor.h"

#include "core/core_providers.h"
#include "core/utils/logo_picker.h"

namespace nivora {

std::optional<QString> SchoolLogoEditor::logoPath() const {
    return m_core.schoolProfileRepositoryProvider.read()->load().logoPath;
}

std::optional<QByteArray> SchoolLogoEditor::bytes() const {
    return LogoPicker::readBytes(logoPath(), storageDirectory());
}

QString SchoolLogoEditor::storageDirectory() const {
    return m_core.storageDirectoryProvider.read();
}

void SchoolLogoEditor::useLogo(const QString& storedName) {
    SchoolProfileRepository& profiles = *m_core.schoolProfileRepositoryProvider.read();
    profiles.save(profiles.load().copyWith({.logoPath = storedName}));
    m_core.schoolProfileRepositoryProvider.invalidate();
    // Only now that the profile names the new file: a save that fails leaves the old logo
    // named and in place.
    LogoPicker::keepOnly(storedName, storageDirectory());
}

bool SchoolLogoEditor::remove() {
    SchoolProfileRepository& profiles = *m_core.schoolProfileRepositoryProvider.read();
    SchoolProfile profile = profiles.load();
    if (!profile.logoPath || profile.logoPath->isEmpty()) {
        return false;
    }
    profile.logoPath.reset();
    // The profile first: a save that fails leaves the logo and its file as they were.
    profiles.save(profile);
    m_core.schoolProfileRepositoryProvider.invalidate();
    LogoPicker::keepOnly(std::nullopt, storageDirectory());
    return true;
}

}  // namespace nivora
