#include "widgets/ShapedCursorLine.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <memory>

namespace {

// Characters; the glyphs kept take some tens of bytes each.
constexpr int kLongestKept = 8 * 1024;

void KeepShaped(const QTextBlock& block, bool keep) {
    if (QTextLayout* layout = block.layout())
        layout->setCacheEnabled(keep);
}

} // namespace

void KeepCursorLineShaped(QPlainTextEdit* box) {
    // Follows the paragraph kept through the changes of the text: a block handle does not.
    auto kept = std::make_shared<QTextCursor>();
    QObject::connect(box, &QPlainTextEdit::cursorPositionChanged, box, [box, kept] {
        const QTextBlock now = box->textCursor().block();
        if (!kept->isNull() && kept->document() == box->document() && kept->block() != now)
            KeepShaped(kept->block(), false);
        KeepShaped(now, now.length() <= kLongestKept);
        *kept = QTextCursor(now);
    });
}
