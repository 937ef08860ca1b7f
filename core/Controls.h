#pragma once

// The control states of the screen models: each window's model holds these as plain
// state with change signals, and its Qt window only binds them to widgets.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <utility>

namespace kasomir {

class Control : public QObject {
    Q_OBJECT
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool visible() const { return visible_; }
    void setVisible(bool on);
    // Asks the window to put the keyboard focus on this control.
    void setFocus() { emit focusRequested(); }
    // Horizontal position in pixels where a window states one; -1 leaves it to the layout.
    int left() const { return left_; }
    void setLeft(int x);

signals:
    void enabledChanged(bool);
    void visibleChanged(bool);
    void leftChanged(int);
    void focusRequested();

private:
    bool enabled_ = true;
    bool visible_ = true;
    int left_ = -1;
};

// One-line or multi-line text entry, also read-only text.
class TextField : public Control {
    Q_OBJECT
public:
    explicit TextField(QString text = {}) : text_(std::move(text)) {}
    const QString& text() const { return text_; }
    void setText(const QString& t);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    // 0 means no limit; longer texts are cut when set.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n);
    void clear() { setText({}); }

signals:
    void textChanged(const QString&);
    void readOnlyChanged(bool);
    void maxLengthChanged(int);

private:
    QString text_;
    bool readOnly_ = false;
    int maxLength_ = 0;
};

class Label : public Control {
    Q_OBJECT
public:
    explicit Label(QString caption = {}) : caption_(std::move(caption)) {}
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);

signals:
    void captionChanged(const QString&);

private:
    QString caption_;
};

class Button : public Control {
    Q_OBJECT
public:
    explicit Button(QString caption = {}) : caption_(std::move(caption)) {}
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    // Presses the button as the user would: nothing happens when it is disabled or hidden.
    void click();

signals:
    void captionChanged(const QString&);
    void clicked();

private:
    QString caption_;
};

class CheckBox : public Control {
    Q_OBJECT
public:
    explicit CheckBox(QString caption = {}) : caption_(std::move(caption)) {}
    const QString& caption() const { return caption_; }
    bool checked() const { return checked_; }
    void setChecked(bool on);

signals:
    void checkedChanged(bool);

private:
    QString caption_;
    bool checked_ = false;
};

// A grid of text cells with a current row, in the manner of a string grid: fixed rows
// and columns are part of the counts.
class StringGrid : public Control {
    Q_OBJECT
public:
    int rowCount() const { return rows_; }
    int colCount() const { return cols_; }
    void setSize(int rows, int cols);
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    QStringList rowCells(int row) const;
    void clearRow(int row);
    int row() const { return row_; }
    void setRow(int row);
    int colWidth(int col) const;
    void setColWidth(int col, int width);

signals:
    void sizeChanged();
    void cellChanged(int col, int row);
    void rowChanged(int row);
    void colWidthChanged(int col);

private:
    int rows_ = 0;
    int cols_ = 0;
    int row_ = 0;
    QVector<QString> cells_; // row-major
    QVector<int> widths_;
};

// An editable list of key and value pairs.
class KeyValueList : public Control {
    Q_OBJECT
public:
    int count() const { return static_cast<int>(items_.size()); }
    QString key(int i) const { return items_.value(i).first; }
    QString value(int i) const { return items_.value(i).second; }
    // The value of the first row with this key; empty when there is none.
    QString valueOf(const QString& key) const;
    void setValue(int i, const QString& value);
    void append(const QString& key, const QString& value);
    void clear();
    // Takes row i out; the current row stays on the row that followed it, or the new last.
    void remove(int i);
    // The current row; -1 when the list is empty.
    int row() const { return items_.isEmpty() ? -1 : qBound(0, row_, count() - 1); }
    void setRow(int i);

signals:
    void itemsChanged();
    void valueChanged(int i);
    void rowChanged(int i);

private:
    QVector<std::pair<QString, QString>> items_;
    int row_ = 0;
};

} // namespace kasomir
