#pragma once
// The fixed row or column of a string grid: texts in navy over the header face, centred on one
// line, or left-aligned when wider than the cell. The texts are asked for at every paint, so a
// language file's titles show at once.

#include <QHeaderView>
#include <functional>

class TGridHeader : public QHeaderView {
    Q_OBJECT
public:
    using TTextOf = std::function<QString(int section)>;
    using TSectionPainted = std::function<void(int section, const QRect &rect)>;

    TGridHeader(Qt::Orientation orientation, TTextOf textOf, QWidget *parent = nullptr);

    /// Called after a section has been drawn, with its rectangle in header coordinates.
    void SetSectionPainted(TSectionPainted callback) { sectionPainted = std::move(callback); }

    /// Draws text in navy within rect: centred, or left-aligned when it does not fit.
    static void DrawFixedText(QPainter &painter, const QRect &rect, const QString &text);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    TTextOf textOf;
    TSectionPainted sectionPainted;
};
