// Screen snapshots at chosen movie times (or at the end): the 4000 cell bytes as .bin,
// or the VGA picture as .png.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/output_file.h"

struct SnapshotRequest {
    std::optional<Nanos> time;  // none: at the end of the run
    std::string path;
    bool png() const;
};

class SnapshotTaker : public MachineObserver {
public:
    // Every destination is opened here, before the movie starts; throws OutputError.
    SnapshotTaker(std::vector<SnapshotRequest> requests, int scale);

    std::optional<Nanos> nextAlarm() const override;
    void onAlarm(const VideoAdapter& video, Nanos time) override;
    void onExit(const VideoAdapter& video, Nanos time, int code) override;

    // Requests whose time the run never reached.
    std::vector<SnapshotRequest> missed() const;

private:
    void take(const SnapshotRequest& request, OutputFile& file, const VideoAdapter& video, Nanos time);
    std::vector<SnapshotRequest> timed_, atEnd_;                        // timed_ sorted by time
    std::vector<std::unique_ptr<OutputFile>> timedFiles_, atEndFiles_;  // one for each request
    std::size_t next_ = 0;
    int scale_;
};
