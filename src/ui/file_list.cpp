#include "file_list.h"

#include <QDir>

namespace vorbel {

namespace {

const QString Pattern = QStringLiteral("save.dat");

} // namespace

FileList::FileList(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selectedItems().isEmpty())
            emit fileClicked();
    });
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
