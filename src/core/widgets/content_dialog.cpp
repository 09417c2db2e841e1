#include "core/widgets/content_dialog.h"

#include "core/theme/app_theme.h"
#include "core/utils/app_exception.h"
#include "core/widgets/themed_label.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace nivora {

namespace {

constexpr int sidePadding = 24;
constexpr int footerHeight = 80;
constexpr int spacing = 12;

// The scrolling body asks for the height its content needs, so the dialog is only as tall as
// its content until the screen runs out; past that the body scrolls.
class BodyScroll : public QScrollArea {
public:
    explicit BodyScroll(QWidget* parent) : QScrollArea(parent) {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    }

    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content) {
            return {0, 0};
        }
        const int width =
            viewport()->width() > 0 ? viewport()->width() : content->sizeHint().width();
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                        : content->sizeHint().height();
        return {content->sizeHint().width(), qMin(height, tallest(this))};
    }

    // The tallest a body grows before it scrolls.
    static int tallest(const QWidget* widget) {
        const QScreen* screen = widget->screen();
        return screen ? screen->availableGeometry().height() * 2 / 3 : QWIDGETSIZE_MAX;
    }

    QSize minimumSizeHint() const override { return {0, 0}; }
};

}  // namespace

ContentDialog::ContentDialog(QWidget* parent)
    : QDialog(parent),
      m_title(new ThemedLabel({}, TextStyle::subtitle, ThemeColor::text)),
      m_errorBar(new InfoBar(InfoBarSeverity::error, {}, {})),
      m_scroll(new BodyScroll(this)),
      m_footer(new QWidget) {
    setModal(true);
    setSizeGripEnabled(false);
    m_title->setWordWrap(true);
    m_errorBar->setLongLayout(true);
    m_errorBar->hide();

    auto* content = new QVBoxLayout;
    content->setContentsMargins(sidePadding, sidePadding, sidePadding, sidePadding);
    content->setSpacing(spacing);
    content->addWidget(m_title);
    content->addWidget(m_errorBar);
    content->addWidget(m_scroll, 1);

    auto* buttons = new QHBoxLayout(m_footer);
    buttons->setContentsMargins(sidePadding, 0, sidePadding, 0);
    buttons->setSpacing(8);
    m_footer->setFixedHeight(footerHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(content, 1);
    layout->addWidget(m_footer);
    setMaximumDialogWidth(540);
}

QString ContentDialog::title() const {
    return m_title->text();
}

void ContentDialog::setTitle(const QString& title) {
    m_title->setText(title);
    setWindowTitle(title);
}

void ContentDialog::setBody(QWidget* body) {
    delete m_body;
    m_body = body;
    if (body) {
        m_scroll->setWidget(body);
        // The scroll area paints its content's background; the dialog's shows through.
        body->setAutoFillBackground(false);
    }
}

void ContentDialog::setMaximumDialogWidth(int width) {
    setMaximumWidth(width);
    setMinimumWidth(qMin(width, 320));
}

void ContentDialog::showEvent(QShowEvent* event) {
    // As wide as allowed (within the window it stands over), as tall as the content needs.
    int width = maximumWidth();
    if (const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr) {
        width = qMin(width, qMax(minimumWidth(), window->width() - 48));
    }
    resize(width, neededHeight(width));
    QDialog::showEvent(event);
}

int ContentDialog::neededHeight(int width) const {
    // Measured part by part at the width each will have: the layouts' cached sizes may date
    // from before the dialog had its width, or from before a row of the body was shown or
    // hidden, and text that wraps is as tall as its width makes it.
    const int inner = width - 2 * sidePadding;
    const auto heightOf = [inner](QWidget* widget) {
        if (QLayout* layout = widget->layout()) {
            layout->invalidate();
        }
        // Never below its minimum: a wrapping text's minimum may ask for more than its
        // height at this width, and the scrolling body would then scroll for the difference.
        return widget->hasHeightForWidth()
                   ? qMax(widget->heightForWidth(inner), widget->minimumSizeHint().height())
                   : widget->sizeHint().height();
    };
    int height = 2 * sidePadding + heightOf(m_title) + footerHeight;
    if (!m_errorBar->isHidden()) {
        height += spacing + heightOf(m_errorBar);
    }
    if (m_body) {
        height += spacing + qMin(heightOf(m_body), BodyScroll::tallest(this));
    }
    return qMax(height, minimumSizeHint().height());
}

QPushButton* ContentDialog::replaceButton(QPointer<QPushButton>& slot, const QString& text) {
    delete slot;
    if (!text.isEmpty()) {
        slot = new QPushButton(text);
        slot->setMinimumWidth(96);
        slot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    orderButtons();
    refreshButtons();
    return slot;
}

void ContentDialog::orderButtons() {
    auto* buttons = static_cast<QHBoxLayout*>(m_footer->layout());
    const bool secondaryFirst = m_secondaryPlace == SecondaryPlace::beforeClose;
    QPushButton* first = secondaryFirst ? m_secondary.data() : m_close.data();
    QPushButton* second = secondaryFirst ? m_close.data() : m_secondary.data();
    QPushButton* before = nullptr;
    for (QPushButton* button : {first, second, m_primary.data()}) {
        if (button) {
            buttons->removeWidget(button);
            buttons->addWidget(button);
            // Tab walks the buttons in the order they stand, not the order they were made.
            if (before) {
                setTabOrder(before, button);
            }
            before = button;
        }
    }
}

QPushButton* ContentDialog::setPrimaryButton(const QString& text) {
    QPushButton* button = replaceButton(m_primary, text);
    if (button) {
        button->setProperty("accent", true);
        button->setDefault(true);
        connect(button, &QPushButton::clicked, this, [this] {
            if (!m_busy) {
                Q_EMIT primaryClicked();
            }
        });
    }
    return button;
}

QPushButton* ContentDialog::setSecondaryButton(const QString& text, SecondaryPlace place) {
    m_secondaryPlace = place;
    QPushButton* button = replaceButton(m_secondary, text);
    if (button) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this] {
            if (!m_busy) {
                Q_EMIT secondaryClicked();
            }
        });
    }
    return button;
}

QPushButton* ContentDialog::setCloseButton(const QString& text) {
    QPushButton* button = replaceButton(m_close, text);
    if (button) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, &ContentDialog::reject);
    }
    return button;
}

void ContentDialog::setPrimaryEnabled(bool enabled) {
    m_primaryEnabled = enabled;
    refreshButtons();
}

void ContentDialog::showError(const QString& title, const QString& message) {
    m_errorBar->show(InfoBarSeverity::error, title, message);
    // An open dialog grows by the bar rather than hiding part of its form under a scroll.
    growToFit();
}

void ContentDialog::growToFit() {
    if (!isVisible()) {
        return;
    }
    // What has only just been shown is learnt now, not at the next pass of the layouts: every
    // layout, nested ones included, forgets the heights it worked out.
    for (QLayout* nested : findChildren<QLayout*>()) {
        nested->invalidate();
    }
    const int needed = neededHeight(width());
    if (needed > height()) {
        resize(width(), needed);
        // A scroll bar the body took while the dialog was still short narrowed it, so its
        // wrapped texts grew taller and kept the bar: with the room it has now, it is asked
        // again at its full width.
        layout()->activate();
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

void ContentDialog::clearError() {
    m_errorBar->hide();
}

void ContentDialog::setBusy(bool busy) {
    m_busy = busy;
    refreshButtons();
}

bool ContentDialog::confirm(QWidget* parent, const QString& title, const QString& text,
                            const QString& yes, const QString& no, int maximumWidth) {
    ContentDialog question(parent);
    question.setTitle(title);
    question.setMaximumDialogWidth(maximumWidth);
    auto* body = new ThemedLabel(text, TextStyle::body, ThemeColor::text);
    body->setWordWrap(true);
    question.setBody(body);
    question.setPrimaryButton(yes);
    question.setCloseButton(no);
    QObject::connect(&question, &ContentDialog::primaryClicked, &question, &QDialog::accept);
    return question.exec() == QDialog::Accepted;
}

bool ContentDialog::attempt(const QString& failTitle, const std::function<void()>& write) {
    if (m_busy) {
        return false;
    }
    clearError();
    setBusy(true);
    const std::optional<QString> failure = failureOf(write);
    if (failure) {
        showError(failTitle, *failure);
    }
    setBusy(false);
    return !failure;
}

bool ContentDialog::load(const QString& failTitle, const std::function<void()>& read) {
    const std::optional<QString> failure = failureOf(read);
    if (failure) {
        showError(failTitle, *failure);
        setBody(new QWidget);
    }
    return !failure;
}

std::optional<QString> ContentDialog::failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppException& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

void ContentDialog::refreshButtons() {
    if (m_primary) {
        m_primary->setEnabled(!m_busy && m_primaryEnabled);
    }
    for (QPushButton* button : {m_secondary.data(), m_close.data()}) {
        if (button) {
            button->setEnabled(!m_busy);
        }
    }
}

void ContentDialog::reject() {
    if (!m_busy) {
        QDialog::reject();
    }
}

void ContentDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_busy) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ContentDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The other theme may give the fields other heights: an open dialog keeps showing them
    // whole, once the switch has reached every field.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        QMetaObject::invokeMethod(this, &ContentDialog::growToFit, Qt::QueuedConnection);
    }
}

void ContentDialog::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ContentDialog::paintEvent(QPaintEvent*) {
    const ThemeColors& colors = AppTheme::current().colors();
    QPainter painter(this);
    painter.fillRect(rect(), colors.card);
    const QRect footer = m_footer->geometry();
    painter.fillRect(footer, colors.window);
    painter.setPen(colors.divider);
    painter.drawLine(footer.topLeft(), footer.topRight());
}

}  // namespace nivora
