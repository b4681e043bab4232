#include "file_list.h"

#include <QDir>

#include <utility>

namespace vorbel {

namespace {

const QString Pattern = QStringLiteral("save.dat");

} // namespace

FileList::FileList(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection changes when the user picks a file from the keyboard or presses the mouse
    // button on another file; a click on the file already selected changes nothing, so the click
    // itself announces it.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedItems().isEmpty())
            return;
        m_selectedByPress = m_pressing;
        emit fileClicked();
    });
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (!std::exchange(m_selectedByPress, false))
            emit fileClicked();
    });
}

void FileList::mousePressEvent(QMouseEvent* event) {
    m_selectedByPress = false;
    m_pressing = true;
    QListWidget::mousePressEvent(event);
    m_pressing = false;
}

void FileList::setDirectory(const QString& directory) {
    m_directory = directory;
    clear();
    const QDir dir(directory);
    addItems(dir.entryList({Pattern}, QDir::Files | QDir::Hidden | QDir::System,
                           QDir::Name | QDir::IgnoreCase));
}

QString FileList::selectedFileName() const {
    const auto selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace vorbel
