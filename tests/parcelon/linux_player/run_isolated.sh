#!/bin/sh
# Runs PACKAGE on the current X display with nothing but the C library (libc, libm,
# libpthread, libdl, the loader) and the X client libraries (with what libX11 and libXext
# themselves link) in a root of their own under ROOT,
# made here: /lib64/ld-linux-x86-64.so.2, /lib/x86_64-linux-gnu/<those libraries>, the
# package, the display's cookie, nothing else. The X server is reached through its abstract
# socket, which needs no file in the root.
#   run_isolated.sh PACKAGE ROOT
# Prints the way it ran ("chroot": a user namespace and chroot, so nothing outside the root
# can be loaded; "loader": where user namespaces are not allowed, the loader from the root
# with its cache and the system's paths bypassed as far as it allows), then "window" once
# the player's window is on the screen, then every shared object the running player maps.
set -e
package=$1
root=$2
lib=$root/lib/x86_64-linux-gnu
mkdir -p "$root/lib64" "$lib"
copy() {
  path=$(ldconfig -p | awk -v l="$1" '$1 == l && /x86-64/ { print $NF; exit }')
  cp -L "$path" "$lib/$1"
}
for name in libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 libX11.so.6 libXext.so.6; do copy "$name"; done
for dep in $(ldd "$lib/libX11.so.6" "$lib/libXext.so.6" | awk '/=> \// { print $3 }'); do
  [ -e "$lib/$(basename "$dep")" ] || cp -L "$dep" "$lib/"
done
cp -L /lib64/ld-linux-x86-64.so.2 "$root/lib64/"
cp "$package" "$root/show"
[ -n "$XAUTHORITY" ] && cp "$XAUTHORITY" "$root/xauth"
if unshare -r true 2>/dev/null; then
  echo chroot
  env -i DISPLAY="$DISPLAY" XAUTHORITY=/xauth "$(command -v unshare)" -r "$(command -v chroot)" "$root" /show &
else
  echo loader
  env -i DISPLAY="$DISPLAY" XAUTHORITY="$root/xauth" "$root/lib64/ld-linux-x86-64.so.2" --inhibit-cache \
    --library-path "$lib" "$root/show" &
fi
pid=$!
i=0
while [ $i -lt 100 ]; do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Parcelon"'; then
    echo window
    break
  fi
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
  i=$((i + 1))
done
# The player is the newest process of this run (unshare execs chroot, chroot the player).
player=$(pgrep -n -f "^/show\$" || echo $pid)
awk '$6 ~ /\.so/ { print $6 }' /proc/$player/maps | sort -u
kill $player $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
