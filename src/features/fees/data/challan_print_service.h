#pragma once

#include "core/settings/app_settings.h"
#include "core/settings/school_profile.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <utility>

namespace nivora {

class ChallanRepository;
class InstallmentPlanRepository;

// The printed challan. It keeps what it was built with for its whole life and reads the
// database only through the two repositories; a settings save builds a new one, which reads
// the profile and the logo again.
class ChallanPrintService {
public:
    // `plans` may be null, and then no instalment plan is printed; `logo` is nothing when the
    // school has no logo file.
    ChallanPrintService(std::shared_ptr<const ChallanRepository> challans, AppSettings settings,
                        std::shared_ptr<const InstallmentPlanRepository> plans,
                        SchoolProfile profile, std::optional<QByteArray> logo)
        : m_challans(std::move(challans)),
          m_settings(std::move(settings)),
          m_plans(std::move(plans)),
          m_profile(std::move(profile)),
          m_logo(std::move(logo)) {}

    const std::shared_ptr<const ChallanRepository>& challans() const { return m_challans; }
    const AppSettings& settings() const { return m_settings; }
    const std::shared_ptr<const InstallmentPlanRepository>& plans() const { return m_plans; }
    const SchoolProfile& profile() const { return m_profile; }
    const std::optional<QByteArray>& logo() const { return m_logo; }

private:
    std::shared_ptr<const ChallanRepository> m_challans;
    AppSettings m_settings;
    std::shared_ptr<const InstallmentPlanRepository> m_plans;
    SchoolProfile m_profile;
    std::optional<QByteArray> m_logo;
};

}  // namespace nivora
