#pragma once

// Skinning on worker threads. Workers touch only the vertices of the containers handed to them: the bone matrices are
// copied with each request, and uploads and deletions stay on the main thread, from which all of this is called.

#include <memory>

class D3DMesh;

/// While one of these lives, requests go to the workers. The last to end waits for them.
class skinning_batch_t {
public:
    skinning_batch_t();
    ~skinning_batch_t();
    skinning_batch_t(const skinning_batch_t&) = delete;
    skinning_batch_t& operator=(const skinning_batch_t&) = delete;
};

/// Skins a container for its bones as they stand: at once, or within a batch on a worker, starting the workers if need
/// be. The container's owner is held until the work has been waited for.
void request_skinning(D3DMesh& container, std::shared_ptr<const void> owner);

/// Waits until every request is done. Cheap when none is pending.
void D3DMesh_RunSkinning();

/// Finishes the pending work and ends the threads. A later request starts new ones.
void stop_skinning_workers();

/// One core is left to the main thread.
[[nodiscard]] constexpr int skinning_worker_count(int physical_cores) {
    constexpr int fewest = 2;
    constexpr int most = 8;
    return physical_cores <= fewest ? fewest : physical_cores > most ? most : physical_cores - 1;
}

[[nodiscard]] int running_skinning_workers();
