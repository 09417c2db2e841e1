#include "core/utils/csv_encoder.h"

#include <QRegularExpression>

namespace nivora {

namespace {

// "-Rs. 1,500/-", "-1500", "-12.50", "-3%": a negative figure as the program writes it.
bool isNegativeFigure(const QString& text) {
    static const QRegularExpression figure(
        QStringLiteral("^-(?:Rs\\. )?[0-9][0-9,]*(?:\\.[0-9]+)?(?:/-|%)?$"));
    return text == QStringLiteral("-") || figure.match(text).hasMatch();
}

// Whether a spreadsheet would take the text for a formula. Spaces (or other blanks) before
// the sign do not stop it: a spreadsheet that trims the fields it imports runs " =1+1" all
// the same.
bool readsAsFormula(const QString& text) {
    if (text.startsWith(QLatin1Char('\t')) || text.startsWith(QLatin1Char('\r'))) {
        return true;
    }
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace()) {
        ++start;
    }
    if (start == text.size()) {
        return false;
    }
    switch (text.at(start).unicode()) {
        case u'=':
        case u'+':
        case u'@':
            return true;
        case u'-':
            return !isNegativeFigure(text.mid(start));
        default:
            return false;
    }
}

}  // namespace

QString CsvEncoder::field(const QString& value) {
    const QString text = readsAsFormula(value) ? QLatin1Char('\'') + value : value;
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
                        text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    if (!quoted) {
        return text;
    }
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QByteArray CsvEncoder::encode(const QList<QStringList>& records) {
    QString text(QChar(0xFEFF));
    for (qsizetype index = 0; index < records.size(); ++index) {
        if (index > 0) {
            text += QStringLiteral("\r\n");
        }
        QStringList fields;
        fields.reserve(records.at(index).size());
        for (const QString& value : records.at(index)) {
            fields.append(field(value));
        }
        text += fields.join(QLatin1Char(','));
    }
    return text.toUtf8();
}

}  // namespace nivora
