#pragma once

#include "features/fees/domain/challan_view.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace nivora {

// The two-button toggle beside the fee list: every challan in one list, or the challans
// grouped by billed month. The button of the current view is shown selected; pressing either
// asks for its view (pressing the selected one changes nothing).
class ChallanViewSwitcher : public QWidget {
    Q_OBJECT

public:
    ChallanViewSwitcher(std::function<void(ChallanView)> choose, QWidget* parent = nullptr);

    void setView(ChallanView view);
    QAbstractButton* button(ChallanView view) const;

private:
    QAbstractButton* m_list;
    QAbstractButton* m_byMonth;
};

}  // namespace nivora
