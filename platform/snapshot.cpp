// Screen snapshots: .bin cell dumps and .png pictures at movie times or at the end.
#include "platform/snapshot.h"

#include <algorithm>

#include "platform/output_file.h"
#include "platform/png.h"

// Sorts snapshot requests into timed and end-of-run lists, opens an output for each, and writes
// them as the run reaches their times or exits. The run asks nextAlarm() for the earliest pending
// time and onAlarm() moves next_ past it, so whatever lies from next_ onwards is missed.
bool SnapshotRequest::png() const {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

SnapshotTaker::SnapshotTaker(std::vector<SnapshotRequest> requests, int scale) : scale_(scale) {
    for (SnapshotRequest& request : requests) (request.time ? timed_ : atEnd_).push_back(std::move(request));
    std::stable_sort(timed_.begin(), timed_.end(), [](const SnapshotRequest& a, const SnapshotRequest& b) {
        return *a.time < *b.time;
    });
    // Opened only after the sort, because a request and its file are paired by index.
    for (const SnapshotRequest& request : timed_)
        timedFiles_.push_back(std::make_unique<OutputFile>(request.path));
    for (const SnapshotRequest& request : atEnd_)
        atEndFiles_.push_back(std::make_unique<OutputFile>(request.path));
}

std::optional<Nanos> SnapshotTaker::nextAlarm() const {
    if (next_ >= timed_.size()) return std::nullopt;
    return timed_[next_].time;
}

void SnapshotTaker::onAlarm(const VideoAdapter& video, Nanos time) {
    // One alarm can serve several requests: with times 10, 10 and 30, an alarm at 20 takes the
    // first two and leaves next_ at 2.
    while (next_ < timed_.size() && *timed_[next_].time <= time) {
        const std::size_t taken = next_++;  // taken, or failed: no longer missed either way
        take(timed_[taken], *timedFiles_[taken], video, time);
    }
}

void SnapshotTaker::onExit(const VideoAdapter& video, Nanos time, int /*code*/) {
    for (std::size_t i = 0; i < atEnd_.size(); ++i) take(atEnd_[i], *atEndFiles_[i], video, time);
}

std::vector<SnapshotRequest> SnapshotTaker::missed() const {
    return {timed_.begin() + static_cast<std::ptrdiff_t>(next_), timed_.end()};
}

void SnapshotTaker::take(const SnapshotRequest& request,
                         OutputFile& file,
                         const VideoAdapter& video,
                         Nanos time) {
    if (request.png()) {
        writePng(file, rasterImage(video, beatAt(time), scale_));
    } else {
        file.write(video.cells.data(), video.cells.size());
    }
    // Reached only when the writing above did not throw.
    file.commit();
}
