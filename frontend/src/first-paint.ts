// Tells the backend when the page first painted, once per load: the program
// notes how long its start took, which the start-up figures of its window
// and serve tests read.
import { PageShown } from './generated/backend';

export function reportFirstPaint(): void {
  const send = (ms: number): void => {
    PageShown(Math.round(ms)).catch(() => undefined);
  };
  if (PerformanceObserver.supportedEntryTypes?.includes('paint')) {
    new PerformanceObserver((list, observer) => {
      const entry = list.getEntriesByName('first-contentful-paint')[0];
      if (!entry) return;
      observer.disconnect();
      send(entry.startTime);
    }).observe({ type: 'paint', buffered: true });
  } else {
    // Without paint timing: once the frame after the first render is drawn.
    requestAnimationFrame(() => setTimeout(() => send(performance.now())));
  }
}
