"""The verdict of a soak run, shared by bench/soak.py and bench/soak_windows.py."""

WARM_UP_S = 120      # by then every window and box has been created once
MAX_GROWTH_MB = 1.0


def verdict(samples, alive):
    """Prints the summary of (seconds, resident KB) samples; the exit status."""
    warm = [kb for t, kb in samples if t >= WARM_UP_S] or [kb for _, kb in samples]
    growth = (warm[-1] - warm[0]) / 1024
    print(f"samples {len(samples)}, RSS after warm-up {warm[0] / 1024:.2f} MB -> {warm[-1] / 1024:.2f} MB, "
          f"growth {growth:.2f} MB, peak {max(warm) / 1024:.2f} MB, still running: {alive}")
    return 0 if alive and growth < MAX_GROWTH_MB else 1
