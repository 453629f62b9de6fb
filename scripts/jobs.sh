#!/bin/sh
# Prints how many compilers or tests to run at once: the processors this process may use,
# cut to a CPU quota of its control group and to the memory at hand (a compile of the
# sanitized Qt sources takes about 1.5 GiB), so that a container whose nproc shows the
# host's processors neither thrashes nor swaps.
jobs=$(nproc 2>/dev/null || echo 1)

quota_cpus() {  # quota period
  [ "$1" = max ] || [ "$1" -le 0 ] 2>/dev/null && return
  echo $(( ($1 + $2 - 1) / $2 ))
}
if [ -r /sys/fs/cgroup/cpu.max ]; then
  read -r quota period < /sys/fs/cgroup/cpu.max
  cpus=$(quota_cpus "$quota" "$period")
elif [ -r /sys/fs/cgroup/cpu/cpu.cfs_quota_us ]; then
  cpus=$(quota_cpus "$(cat /sys/fs/cgroup/cpu/cpu.cfs_quota_us)" \
    "$(cat /sys/fs/cgroup/cpu/cpu.cfs_period_us)")
fi
[ -n "${cpus:-}" ] && [ "$cpus" -lt "$jobs" ] && jobs=$cpus

mem_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null)
for limit in /sys/fs/cgroup/memory.max /sys/fs/cgroup/memory/memory.limit_in_bytes; do
  [ -r "$limit" ] || continue
  bytes=$(cat "$limit")
  case "$bytes" in *[!0-9]*|'') continue ;; esac
  [ -z "$mem_kib" ] || [ $((bytes / 1024)) -lt "$mem_kib" ] && mem_kib=$((bytes / 1024))
done
if [ -n "$mem_kib" ]; then
  by_memory=$((mem_kib / 1572864))
  [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
fi
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"
